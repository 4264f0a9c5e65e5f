#!/usr/bin/env bash
# tumbleon as a user runs it, headless from input scripts on the virtual clock: the title,
# a game whose pieces are all dropped in the middle until one no longer fits, the hall of
# fame it enters (written to TUMBLEON.PRF in the current directory), a pause and its abort,
# and Alt-X. usage: tumbleon.sh <tumbleon binary>
set -euo pipefail
bin=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/err" ] && cat "$work/err" >&2; exit 1; }

# No display, no host settings from outside; the DOS drive C: is the work directory.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u PCHOST_SCREEN -u PCHOST_CLOCK \
    -u PCHOST_SCRIPT_GRACE PCHOST_SOUND=off PCHOST_DRIVES="C=$work" PCHOST_FRAMES="$work" \
    PCHOST_SCRIPT="$work/script" "$bin" </dev/null >"$work/out" 2>"$work/err"
}
cd "$work"

# The hall of fame erased from the menu writes the file with the default places.
printf 'wait 10\nkey H\nwait 2\nkey E\nwait 30\nkey Esc\n' >script
run || fail "the erase run ended with $?"
[ "$(wc -l <TUMBLEON.PRF)" -eq 40 ] || fail "TUMBLEON.PRF does not have 40 lines"
[ "$(sed -n 31p TUMBLEON.PRF)" = $' 1000 \r' ] || fail "the erased places are not 1000"
# Every place worth 1 point: the next game's score enters the hall of fame.
sed -i '31,40s/.*/ 1 \r/' TUMBLEON.PRF

{
  printf 'wait 10\ndump title.png\nkey Enter\nwait 10\ndump play.png\n'
  for _ in $(seq 1 80); do printf 'key Space\nwait 3\n'; done
  # The drops left after the game's end type spaces into the name: out again, then a name.
  for _ in $(seq 1 21); do printf 'key Backspace\n'; done
  printf 'type ANNA\nkey Enter\nwait 10\ndump over.png\nkey Esc\n'
} >script
run || fail "the game ended with $?"
for f in title play over; do [ -s "$f.png" ] || fail "no $f.png"; done
cmp -s title.png play.png && fail "the game screen is the title screen"
cmp -s play.png over.png && fail "the game screen did not change while the pieces fell"
score=$(sed -n 31p TUMBLEON.PRF | tr -d ' \r')
[ "$score" -gt 1 ] || fail "the game's score did not enter the first place ($score)"
[ "$(sed -n 32p TUMBLEON.PRF)" = $' 1 \r' ] || fail "the old first place did not move down"
[ "$(sed -n 21p TUMBLEON.PRF)" = $'ANNA\r' ] || fail "the name typed is not in the first place"

# A pause, its abort (a game over), Alt-X: the end in text mode with code 0.
printf 'wait 10\nkey Enter\nwait 20\nkey Esc\nwait 10\ndump paused.png\nkey Esc\nwait 5\n' >script
printf 'dump aborted.png\nkey Alt+X\n' >>script
run || fail "the paused game ended with $?"
cmp -s paused.png aborted.png && fail "the abort did not change the screen"

# A script used up while the game still polls ends the run (124), it never hangs.
printf 'wait 10\nkey Enter\n' >script
code=0
run || code=$?
[ "$code" -eq 124 ] || fail "a used-up script ended with $code, not 124"
# No screen to open (a window without a display): the refusal at the prompt, code 1.
code=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u PCHOST_SCRIPT PCHOST_SCREEN=window \
  PCHOST_SOUND=off "$bin" </dev/null >out 2>/dev/null || code=$?
[ "$code" -eq 1 ] || fail "without a screen tumbleon ended with $code, not 1"
[ "$(cat out)" = "Tumbleon requires VGA." ] || fail "without a screen it printed: $(cat out)"
echo "ok: tumbleon played headless to Game Over, the hall of fame, a pause and Alt-X"
