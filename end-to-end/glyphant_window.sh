#!/usr/bin/env bash
# glyphant in a real SDL window under Xvfb, driven by an input script on the real clock: a
# text is typed into the new puzzle's dialog, it dumps a frame, the window is hidden and
# shown again, and it dumps a frame again. The two dumps must be equal, and what the X server
# holds for the window (xwd) must be that frame, both before the hide and after the show: a
# window shown again shows its picture at once. A puzzle saved through the file dialog and
# opened again shows the same picture. The window's close button then asks before
# the typed puzzle is lost, and No ends the program.
# The X server is Xvfb, started here on a display of its own.
# usage: glyphant_window.sh <glyphant binary>
set -euo pipefail
bin=$(realpath "$1")

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
# shellcheck source=window_checks.sh
. "$(dirname "$0")/window_checks.sh"
require_tools Xvfb xwd xwdtopnm pngtopnm pamchannel

work=$(mktemp -d)
pid="" xpid=""
trap cleanup EXIT

cat >"$work/script" <<'EOF'
# The about box comes first (Enter is its Continue), then the new puzzle's text dialog; the
# puzzle then shows its code.
wait 18
key Enter
wait 18
type Hello World
key Enter
wait 18
dump shown.png
# Ten seconds for the capture of the window as it first shows the frame.
wait 182
window hide
wait 9
window show
wait 18
dump again.png
# Ten seconds for the capture of the window shown again.
wait 182
# Saved under a name typed into the file dialog, then a new puzzle, and the file opened again
# (the new one is not kept): the same picture as when it was saved.
key Ctrl+A
wait 18
type hello
key Enter
wait 18
dump saved.png
key Ctrl+N
wait 18
type abc
key Enter
wait 18
key Ctrl+L
wait 18
key N
wait 18
type hello
key Enter
wait 18
dump opened.png
key Ctrl+N
wait 18
type Hello World
key Enter
wait 18
# The typed puzzle is not saved: the window's close button asks, as Alt-X does; No ends it.
close
wait 18
dump asked.png
key N
EOF

start_xvfb

cd "$work"
start_in_window "$bin" PCHOST_DRIVES="C=$work"

wait_for_file shown.png
capture_window glyphant "$work/before"
wait_for_file again.png
capture_window glyphant "$work/after"

code=0
wait "$pid" || code=$?
pid=""
[ "$code" -eq 0 ] || fail "glyphant ended with $code"

[ -s asked.png ] || fail "no frame of the quit question was dumped"
cmp -s shown.png asked.png && fail "closing did not ask before the puzzle was lost"
[ -s hello.GLY ] || fail "the file dialog saved no puzzle file"
cmp -s saved.png opened.png || fail "the puzzle opened again looks different from the saved one"
cmp -s shown.png again.png || fail "the frame dumped after the window came back differs"
pngtopnm -quiet shown.png >shown.ppm
cmp -s before.ppm shown.ppm || fail "the window did not show the dumped frame"
cmp -s after.ppm shown.ppm || fail "the window shown again does not show its frame"
echo "ok: window hidden and shown again shows its frame"
