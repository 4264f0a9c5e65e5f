#!/usr/bin/env bash
# ponderoo in a real SDL window under Xvfb, driven by an input script on the real clock: the
# main screen comes up, a test starts, the X server holds a window of the program's name,
# and the window's close button ends the program through its own way out (exit code 0,
# nothing printed). The X server is Xvfb, started here on a display of its own.
# usage: ponderoo_window.sh <ponderoo binary>
set -euo pipefail
bin=$(realpath "$1")

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
require_tools Xvfb xwd

work=$(mktemp -d)
pid="" xpid=""
trap cleanup EXIT

cat >"$work/script" <<'EOF2'
# The title box closed with its OK key.
key Enter
wait 36
dump main.png
# The new-test button clicked (36-132 x 179-197).
click left 80 188
wait 24
dump question.png
# Ten seconds for the look at the window.
wait 182
close
EOF2

start_xvfb

cd "$work"
# In the sanitizer build the display libraries' allocations at exit are theirs; the headless
# runs check the program's own leaks.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u PCHOST_CLOCK -u PCHOST_SCRIPT_GRACE \
  -u PCHOST_PONDEROO_KEY PCHOST_SCREEN=window PCHOST_SCRIPT="$work/script" \
  PCHOST_FRAMES="$work" PCHOST_SCALE=1 PCHOST_SOUND=off "$bin" >"$work/out" 2>"$work/err" &
pid=$!

# At most two minutes, for a loaded machine.
for _ in $(seq 1 1200); do
  [ -e "$work/question.png" ] && break
  kill -0 "$pid" 2>/dev/null || fail "ponderoo ended before the test started"
  sleep 0.1
done
[ -e "$work/question.png" ] || fail "ponderoo never started the test"
xwd -silent -name ponderoo >"$work/window.xwd" || fail "no window named ponderoo"
[ -s "$work/window.xwd" ] || fail "the window could not be captured"

code=0
wait "$pid" || code=$?
pid=""
[ "$code" -eq 0 ] || fail "ponderoo ended with $code after its window was closed"
[ ! -s "$work/out" ] || fail "ponderoo printed $(cat "$work/out")"
cmp -s main.png question.png && fail "starting the test changed nothing on the screen"
echo "ok: ponderoo in a window, closed by its close button"
