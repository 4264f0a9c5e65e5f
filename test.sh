#!/usr/bin/env bash
# ./test.sh [--sanitize]: builds (installing what is missing) and runs every test.
# --sanitize uses a separate build with the address and undefined-behaviour sanitizers.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--sanitize" ]; then
  dir="$top/build-sanitize"
  bash "$top/scripts/build.sh" "$dir" -DPCHOST_SANITIZE=ON -DPCHOST_BENCHMARKS=OFF
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir="$top/build"
  bash "$top/scripts/build.sh" "$dir"
fi
# Tests never open a window or an audio device.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
