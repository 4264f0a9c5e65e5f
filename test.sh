#!/usr/bin/env bash
# ./test.sh [--sanitize]: builds (installing what is missing) and runs every test.
# --sanitize uses a separate build with the address and undefined-behaviour sanitizers.
# PC_WERROR=1 in the environment (CI sets it) turns warnings into errors.
set -euo pipefail
werror=-DPC_WERROR=OFF
[ "${PC_WERROR:-0}" = 1 ] && werror=-DPC_WERROR=ON
top=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--sanitize" ]; then
  dir="$top/build-sanitize"
  bash "$top/scripts/build.sh" "$dir" -DPC_SANITIZE=ON -DPC_BENCHMARKS=OFF "$werror"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir="$top/build"
  bash "$top/scripts/build.sh" "$dir" "$werror"
fi
# Tests never open a window on your display or an audio device (the window test starts an X
# server of its own).
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
