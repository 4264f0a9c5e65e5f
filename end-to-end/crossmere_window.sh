#!/usr/bin/env bash
# crossmere in a real SDL window under Xvfb, driven by an input script on the real clock: a
# few tiles are placed by keyboard and mouse and a frame is dumped; what the X server holds
# for the window (xwd) must be that frame. The window's close button then asks the exit
# question (refused), and Alt-X with Yes ends the game with exit code 0.
# The X server is Xvfb, started here on a display of its own.
# usage: crossmere_window.sh <crossmere binary>
set -euo pipefail
bin=$(realpath "$1")

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
# shellcheck source=window_checks.sh
. "$(dirname "$0")/window_checks.sh"
work=$(mktemp -d)
pid="" xpid=""
trap cleanup EXIT
require_tools Xvfb xwd pngtopnm pamchannel

cat >"$work/script" <<'SCRIPT'
wait 18
key Enter Right Enter
click left 320 240
wait 9
dump shown.png
# Ten seconds for the capture of the window.
wait 182
close
wait 18
dump asked.png
key N
wait 9
key Alt+X
wait 18
key Y
SCRIPT

start_xvfb

cd "$work"
start_in_window "$bin"

wait_for_file shown.png
sleep 1
capture_window crossmere "$work/window"

wait_program crossmere

[ -s asked.png ] || fail "no frame of the exit question was dumped"
cmp -s shown.png asked.png && fail "closing the window did not ask the exit question"
pngtopnm -quiet shown.png >shown.ppm
cmp -s window.ppm shown.ppm || fail "the window does not show the dumped frame"
echo "ok: crossmere in a window shows its frame and asks before it ends"
