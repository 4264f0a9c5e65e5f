#!/usr/bin/env bash
# tumbleon in a real SDL window under Xvfb, driven by an input script on the real clock: a
# game starts and is paused, a frame is dumped, and the window's close button then ends the
# program the way Alt-X does (code 0) while the game is still on. The X server must have held
# a window of the game's 640 by 480 screen while it ran.
# The X server is Xvfb, started here on a display of its own.
# usage: tumbleon_window.sh <tumbleon binary>
set -euo pipefail
bin=$(realpath "$1")

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
require_tools Xvfb xwd

work=$(mktemp -d)
pid="" xpid=""
trap cleanup EXIT

cat >"$work/script" <<'EOF2'
wait 18
key Enter
wait 18
key Esc
wait 9
dump paused.png
# Ten seconds for the look at the window.
wait 182
close
EOF2

start_xvfb

cd "$work"
# In the sanitizer build the display libraries' own allocations at exit are theirs.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u PCHOST_CLOCK -u PCHOST_SCRIPT_GRACE \
  PCHOST_SCREEN=window PCHOST_SCRIPT="$work/script" PCHOST_FRAMES="$work" PCHOST_SCALE=1 \
  PCHOST_SOUND=off PCHOST_DRIVES="C=$work" "$bin" >"$work/out" 2>"$work/err" &
pid=$!

# At most two minutes, for a loaded machine, until the paused game has been dumped.
for _ in $(seq 1 1200); do
  [ -s paused.png ] && break
  kill -0 "$pid" 2>/dev/null || fail "tumbleon ended before it dumped its frame"
  sleep 0.1
done
[ -s paused.png ] || fail "tumbleon never dumped its frame"
sleep 0.5  # the frame is there; the window has had it presented
xwd -silent -name tumbleon >window.xwd || fail "no tumbleon window to capture"
# The window's width and height: words 5 and 6 of the big-endian header.
read -r -a size < <(od -A n -t u4 --endian=big -j 16 -N 8 window.xwd)
[ "${size[0]}" -ge 640 ] && [ "${size[1]}" -ge 480 ] \
  || fail "the window is ${size[0]} by ${size[1]}, not the game's 640 by 480"

code=0
wait "$pid" || code=$?
pid=""
[ "$code" -eq 0 ] || fail "closing the window ended tumbleon with $code"
echo "ok: tumbleon ran in a window and its close button ended it as Alt-X does"
