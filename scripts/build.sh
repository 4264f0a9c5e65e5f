#!/usr/bin/env bash
# build.sh <build-dir> [cmake options...]: configures (once) and builds everything.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
bash "$top/scripts/deps.sh"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$top" -B "$dir" -G Ninja "$@"
fi
cmake --build "$dir"
