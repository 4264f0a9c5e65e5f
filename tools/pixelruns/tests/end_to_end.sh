#!/usr/bin/env bash
# End to end: the pixelruns binary writes the bare runs and the C++ header, and refuses bad
# calls and bad pictures with one line and exit code 2, leaving no OUT behind.
# usage: end_to_end.sh <pixelruns>
set -euo pipefail
pixelruns=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"

# Bottom row 3 3, top row 1 2: runs (3, 2), (1, 1), (2, 1).
printf '# 2 x 2\n12\n33\n' > pic.txt
"$pixelruns" pic.txt pic.bin || fail "binary output"
[ "$(od -An -tx1 pic.bin | tr -d ' \n')" = "030201010201" ] || fail "runs: $(od -An -tx1 pic.bin)"
"$pixelruns" --cpp demo::pic pic.txt pic.h || fail "header output"
grep -q 'inline constexpr std::size_t picRunCount = 3;' pic.h || fail "run count in header"
printf '#include "pic.h"\nint main() { return demo::picWidth == 2 && demo::pic[0] == 3 ? 0 : 1; }\n' > use.cpp
c++ -std=c++20 -Wall -Werror use.cpp -o use && ./use || fail "the header does not compile or holds other values"

expect_refusal() {
  local what=$1; shift
  set +e
  "$pixelruns" "$@" 2> err.txt
  local rc=$?
  set -e
  [ "$rc" -eq 2 ] || fail "$what: exit code $rc"
  [ "$(wc -l < err.txt)" -eq 1 ] || fail "$what: not one line: $(cat err.txt)"
  [ ! -e out ] && [ ! -e out.part ] || fail "$what: left an output behind"
}
printf '12\n3\n' > uneven.txt
expect_refusal "uneven rows" uneven.txt out
grep -q 'uneven.txt: line 2: a row of 1 pixels, the rows above have 2' err.txt || fail "$(cat err.txt)"
expect_refusal "missing picture" nothing.txt out
expect_refusal "bad name" --cpp 'pic;int' pic.txt out
expect_refusal "no namespace" --cpp pic pic.txt out
expect_refusal "no files" pic.txt
expect_refusal "unknown option" -x pic.txt out
echo "pixelruns end to end: ok"
