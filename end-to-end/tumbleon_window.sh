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
# shellcheck source=window_checks.sh
. "$(dirname "$0")/window_checks.sh"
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
start_in_window "$bin" PCHOST_DRIVES="C=$work"

wait_for_file paused.png
sleep 0.5  # the frame is there; the window has had it presented
xwd -silent -name tumbleon >window.xwd || fail "no tumbleon window to capture"
# The window's width and height: words 5 and 6 of the big-endian header.
read -r -a size < <(od -A n -t u4 --endian=big -j 16 -N 8 window.xwd)
[ "${size[0]}" -ge 640 ] && [ "${size[1]}" -ge 480 ] \
  || fail "the window is ${size[0]} by ${size[1]}, not the game's 640 by 480"

wait_program "tumbleon, its window closed,"
echo "ok: tumbleon ran in a window and its close button ended it as Alt-X does"
