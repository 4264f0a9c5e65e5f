#!/usr/bin/env bash
# End to end: the real klon and trax1 binaries in a real terminal (tmux, 80x25), copying
# through the pick menu and answering the overwrite question, and piped with the keys on
# standard input.
# usage: file_utils.sh <klon> <trax1>
set -euo pipefail
klon=$(realpath "$1") trax1=$(realpath "$2")
work=$(mktemp -d)
sock="pcfu-$$"
cleanup() { tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/pane.txt" ] && cat "$work/pane.txt" >&2; exit 1; }

make_drives() {
  rm -rf "$work/c" "$work/d" "$work/cache"
  mkdir -p "$work/c/SRC" "$work/d/DATA/LEDGER" "$work/d/DATA/LETTERS" "$work/d/OLD" "$work/cache"
  printf 'Dear Sir,\r\nsee you.\r\n' > "$work/c/SRC/LETTER.TXT"
  touch -d '2001-02-03 04:05:06' "$work/c/SRC/LETTER.TXT"
}
export PCHOST_DRIVES="C=$work/c;D=$work/d" XDG_CACHE_HOME="$work/cache"
unset NO_COLOR

# Waits until the pane shows the text (a grep -E pattern); the pane is left in pane.txt.
wait_for() {
  for _ in $(seq 1 300); do
    tmux -L "$sock" capture-pane -p -t e2e > "$work/pane.txt" 2>/dev/null || true
    grep -Eq "$1" "$work/pane.txt" && return 0
    sleep 0.1
  done
  fail "the terminal never showed: $1"
}

# 1. klon in tmux: two directories match "LE", the menu offers both, the key picks LETTERS.
make_drives
tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 -s e2e -c "$work/c/SRC" \
  "env PCHOST_DRIVES='$PCHOST_DRIVES' XDG_CACHE_HOME='$XDG_CACHE_HOME' TERM=xterm-256color \
   '$klon' LETTER.TXT 'D:LE\\'; echo \"EXIT=\$?\"; sleep 60"
wait_for 'Pick a path letter'
letter=$(sed -nE 's/^ *([A-Z])-> LETTERS .*/\1/p' "$work/pane.txt" | tail -n1)
[ -n "$letter" ] || fail "no menu line for LETTERS"
grep -Eq -- '-> LEDGER ' "$work/pane.txt" || fail "no menu line for LEDGER"
grep -Eq -- 'I changed my mind-return me to DOS' "$work/pane.txt" || fail "no way back to DOS"
tmux -L "$sock" send-keys -t e2e "$letter"
wait_for 'EXIT=[0-9]+'
grep -q 'EXIT=0' "$work/pane.txt" || fail "klon did not end with 0"
grep -q 'Have a nice day!' "$work/pane.txt" || fail "no farewell"
grep -q 'COPIED TO' "$work/pane.txt" || fail "no result line"
cmp "$work/c/SRC/LETTER.TXT" "$work/d/DATA/LETTERS/LETTER.TXT" || fail "copy differs"
[ "$(stat -c %Y "$work/c/SRC/LETTER.TXT")" = "$(stat -c %Y "$work/d/DATA/LETTERS/LETTER.TXT")" ] \
  || fail "copy lost its time"
[ ! -e "$work/d/DATA/LEDGER/LETTER.TXT" ] || fail "copied to the wrong directory"
[ -f "$work/d/ZKD3.FIL" ] || fail "no directory cache on D:"
tmux -L "$sock" kill-server 2>/dev/null || true

# 2. klon in tmux asks before it replaces a file and beeps until a key comes: the answer typed
#    during the beeps is not echoed by the terminal, it lands in the field, in upper case.
make_drives
printf 'old\r\n' > "$work/d/DATA/LETTERS/LETTER.TXT"
tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 -s e2e -c "$work/c/SRC" \
  "env PCHOST_DRIVES='$PCHOST_DRIVES' XDG_CACHE_HOME='$XDG_CACHE_HOME' TERM=xterm-256color \
   '$klon' LETTER.TXT 'D:LETT\\'; echo \"EXIT=\$?\"; sleep 60"
wait_for 'Overwrite \?\(Y/N/A for all/C to cancel\)'
before=$(tr -cd y < "$work/pane.txt" | wc -c)
tmux -L "$sock" send-keys -t e2e y
wait_for 'cancel\) +Y *$'
[ "$(tr -cd y < "$work/pane.txt" | wc -c)" = "$before" ] || fail "the terminal echoed the answer"
tmux -L "$sock" send-keys -t e2e Enter
wait_for 'EXIT=[0-9]+'
grep -q 'EXIT=0' "$work/pane.txt" || fail "klon did not end with 0 after the question"
cmp "$work/c/SRC/LETTER.TXT" "$work/d/DATA/LETTERS/LETTER.TXT" || fail "the file was not replaced"
tmux -L "$sock" kill-server 2>/dev/null || true

# 3. klon piped: keys from standard input, plain text out (no escape sequences).
make_drives
out=$(cd "$work/c/SRC" && printf 'B' | "$klon" LETTER.TXT 'D:LE\' 2>&1) \
  || fail "piped klon ended with $?"
printf '%s' "$out" > "$work/pane.txt"
! grep -q $'\e' "$work/pane.txt" || fail "escape sequences in piped output"
grep -q 'Have a nice day!' "$work/pane.txt" || fail "piped: no farewell"
cmp "$work/c/SRC/LETTER.TXT" "$work/d/DATA/LETTERS/LETTER.TXT" || fail "piped copy differs"

# 4. trax1 piped: a move across drives through the menu; the source is gone afterwards.
make_drives
out=$(cd "$work/c/SRC" && printf 'B' | "$trax1" LETTER.TXT 'D:LE\' 2>&1) \
  || fail "piped trax1 ended with $?"
printf '%s' "$out" > "$work/pane.txt"
grep -q 'Have a nice day!' "$work/pane.txt" || fail "trax1: no farewell"
[ ! -e "$work/c/SRC/LETTER.TXT" ] || fail "trax1 left the source"
[ -f "$work/d/DATA/LETTERS/LETTER.TXT" ] || fail "trax1 did not move the file"

# 5. End of input at the menu is a cancel: nothing copied, a normal end.
make_drives
out=$(cd "$work/c/SRC" && "$klon" LETTER.TXT 'D:LE\' < /dev/null 2>&1) \
  || fail "klon at end of input ended with $?"
printf '%s' "$out" > "$work/pane.txt"
grep -q 'aborted' "$work/pane.txt" || fail "end of input was not an abort"
[ ! -e "$work/d/DATA/LETTERS/LETTER.TXT" ] || fail "copied after an abort"
echo "end to end: ok"
