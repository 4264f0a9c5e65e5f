#!/usr/bin/env bash
# End to end: the lzhuf binary compresses and expands files in both forms and both longest
# matches, expands a hand-made stream, and refuses bad calls with one line and exit code 2.
# usage: end_to_end.sh <lzhuf>
set -euo pipefail
lzhuf=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"

# Inputs: prose, noise, one byte, and (for --raw only) an empty file.
for i in $(seq 1 3000); do echo "line $i of the quiz questions, every word scores"; done > text.txt
head -c 70000 /dev/urandom > noise.bin
printf 'A' > one.bin
: > empty.bin

for f in 30 60; do
  for input in text.txt noise.bin one.bin; do
    size=$(stat -c %s "$input")
    "$lzhuf" c -F "$f" "$input" "$input.$f.lzh" || fail "c -F $f $input"
    [ "$(od -An -tu4 -N4 "$input.$f.lzh" | tr -d ' ')" = "$size" ] || fail "$input: size not in front"
    "$lzhuf" d -F "$f" "$input.$f.lzh" "$input.$f.out" || fail "d -F $f $input"
    cmp "$input" "$input.$f.out" || fail "sized round trip of $input with -F $f"
    "$lzhuf" c -F "$f" --raw "$input" "$input.$f.raw" || fail "c --raw -F $f $input"
    cmp <(tail -c +5 "$input.$f.lzh") "$input.$f.raw" || fail "$input: raw is not the sized stream"
    "$lzhuf" d -F "$f" --raw --size "$size" "$input.$f.raw" "$input.$f.rout" || fail "d --raw $input"
    cmp "$input" "$input.$f.rout" || fail "raw round trip of $input with -F $f"
  done
done
[ "$(stat -c %s text.txt.60.lzh)" -lt "$(( $(stat -c %s text.txt) / 3 ))" ] || fail "text hardly shrank"

# -F defaults to 60; an empty file works in the bare form.
"$lzhuf" c text.txt default.lzh && cmp default.lzh text.txt.60.lzh || fail "-F does not default to 60"
"$lzhuf" c --raw empty.bin empty.raw && [ ! -s empty.raw ] || fail "empty raw stream"
"$lzhuf" d --raw --size 0 empty.raw empty.out && [ ! -s empty.out ] || fail "empty raw expand"

# The hand vector: C8 00 with longest match 30 expands to three blanks.
printf '\xc8\x00' > hand.raw
"$lzhuf" d -F 30 --raw --size 3 hand.raw hand.out
[ "$(cat hand.out)" = "   " ] || fail "hand vector gave '$(cat hand.out)'"

# A short stream is no error: the missing bits are zeros, so the output has its full size.
head -c 10 text.txt.60.lzh > short.lzh
"$lzhuf" d short.lzh short.out || fail "a short stream was refused"
[ "$(stat -c %s short.out)" = "$(stat -c %s text.txt)" ] || fail "short stream: wrong size"

# Each refusal: exit code 2, one line on standard error, no output file left.
printf '\0\0\0\0\xc8\x00' > zero.lzh
printf 'ab' > tiny.lzh
expect_refusal() {
  local pattern=$1; shift
  rm -f refused.out
  set +e
  "$lzhuf" "$@" 2> err.txt
  local code=$?
  set -e
  [ "$code" = 2 ] || fail "'$*' ended with $code, not 2"
  [ "$(wc -l < err.txt)" = 1 ] || fail "'$*' wrote $(wc -l < err.txt) lines: $(cat err.txt)"
  grep -q -- "$pattern" err.txt || fail "'$*' said: $(cat err.txt)"
  [ ! -e refused.out ] || fail "'$*' left its output behind"
}
expect_refusal 'usage: lzhuf'
expect_refusal 'usage: lzhuf' x text.txt refused.out
expect_refusal 'usage: lzhuf' c text.txt
expect_refusal 'cannot open missing.txt' c missing.txt refused.out
expect_refusal 'cannot open missing.lzh' d missing.lzh refused.out
expect_refusal "-F takes 30 or 60, not '40'" c -F 40 text.txt refused.out
expect_refusal "-F takes 30 or 60, not ''" c text.txt refused.out -F
expect_refusal 'd --raw needs --size' d --raw text.txt.60.raw refused.out
expect_refusal "--size takes a byte count, not '12x'" d --raw --size 12x text.txt.60.raw refused.out
expect_refusal '--size is at most 4294967295' d --raw --size 4294967296 text.txt.60.raw refused.out
expect_refusal '--size goes only with d --raw' d --size 3 text.txt.60.lzh refused.out
expect_refusal '--size goes only with d --raw' c --raw --size 3 text.txt refused.out
expect_refusal "unknown option '--fast'" c --fast text.txt refused.out
expect_refusal 'declares size 0' d zero.lzh refused.out
expect_refusal 'too short to hold the 4-byte size' d tiny.lzh refused.out
expect_refusal 'sized form cannot hold 0 bytes' c empty.bin refused.out
expect_refusal 'same file' c text.txt ./text.txt
expect_refusal 'is a directory' d text.txt.60.lzh .

# A refused run leaves a file already at OUT as it was, and no temporary file beside it.
printf 'keep me' > kept.out
set +e; "$lzhuf" d zero.lzh kept.out 2>/dev/null; set -e
[ "$(cat kept.out)" = "keep me" ] || fail "a refused run destroyed the existing output"
ls kept.out.* >/dev/null 2>&1 && fail "a refused run left a temporary file"
# A new output gets the usual permissions of a new file.
(umask 022; "$lzhuf" c text.txt perms.lzh)
[ "$(stat -c %a perms.lzh)" = 644 ] || fail "output mode $(stat -c %a perms.lzh), not 644"

echo "lzhuf end to end: all checks passed"
