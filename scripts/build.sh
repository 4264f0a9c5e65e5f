#!/usr/bin/env bash
# build.sh <build-dir> [cmake options...]: configures (again when the options change) and
# builds everything.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
bash "$top/scripts/deps.sh"
stamp="$dir/.configure-options"
wanted="$*"
if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
  cmake -S "$top" -B "$dir" -G Ninja "$@"
  printf '%s' "$wanted" > "$stamp"
fi
cmake --build "$dir"
