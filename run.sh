#!/usr/bin/env bash
# ./run.sh <program> [arguments...]: builds (installing what is missing) and starts a program.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
programs=(glyphant klon trax1 ponderoo tumbleon crossmere)   # the programs that exist so far
if [ $# -lt 1 ]; then
  echo "usage: ./run.sh <program> [arguments...]" >&2
  echo "programs so far: ${programs[*]:-none yet}" >&2
  exit 2
fi
name=$1; shift
found=""
for p in "${programs[@]}"; do [ "$p" = "$name" ] && found=1; done
if [ -z "$found" ]; then
  echo "no program named '$name'; programs so far: ${programs[*]:-none yet}" >&2
  exit 2
fi
echo "Building (the first time takes a minute)..." >&2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! bash "$top/scripts/build.sh" "$top/build" >"$log" 2>&1; then
  cat "$log" >&2
  echo "The build failed; the messages above say why." >&2
  exit 1
fi
rm -f "$log"; trap - EXIT
exec "$top/build/bin/$name" "$@"
