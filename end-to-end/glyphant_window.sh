#!/usr/bin/env bash
# glyphant in a real SDL window under Xvfb, driven by an input script on the real clock: a
# text is typed into the new puzzle's dialog, it dumps a frame, the window is hidden and
# shown again, and it dumps a frame again. The two dumps must be equal, and what the X server
# holds for the window (xwd) must be that frame, both before the hide and after the show: a
# window shown again shows its picture at once. The window's close button then asks before
# the typed puzzle is lost, and No ends the program.
# The X server is Xvfb, started here on a display of its own.
# usage: glyphant_window.sh <glyphant binary>
set -euo pipefail
bin=$(realpath "$1")

. "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xwd xwdtopnm pngtopnm pamchannel

# Waits (at most two minutes, for a loaded machine) until the program has written a file.
wait_for_file() {
  for _ in $(seq 1 1200); do
    [ -e "$work/$1" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "glyphant ended before it wrote $1"
    sleep 0.1
  done
  fail "glyphant never wrote $1"
}

# The window's pixels as the X server holds them, as a PPM. xwd's own colour map is left
# aside: SDL may choose a DirectColor visual, whose pixel values are the RGB it drew.
capture() {
  xwd -silent -name glyphant >"$work/$1.xwd" || fail "no window to capture ($1)"
  # header size, version, format, depth, width, height, x offset, byte order, unit, bit
  # order, pad, bits per pixel, bytes per line, visual, three masks, bits per RGB, map
  # entries, colours: each a big-endian 32-bit word.
  local h
  read -r -d '' -a h < <(od -A n -t u4 --endian=big -N 80 -v "$work/$1.xwd") || true
  local width=${h[4]} height=${h[5]}
  [ "${h[2]}" = 2 ] && [ "${h[11]}" = 32 ] && [ "${h[12]}" = $((width * 4)) ] \
    || fail "unexpected xwd layout: ${h[*]}"
  # 32-bit pixels with the masks FF0000, FF00, FF: B G R x in memory when LSB first.
  local channels="2 1 0"
  [ "${h[7]}" = 1 ] && channels="1 2 3"
  {
    printf 'P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nENDHDR\n' "$width" "$height"
    tail -c +$((h[0] + h[19] * 12 + 1)) "$work/$1.xwd" | head -c $((width * height * 4))
  } | pamchannel -quiet -tupletype=RGB $channels | pamtopnm -quiet >"$work/$1.ppm"
}

cat >"$work/script" <<'EOF'
# The new puzzle's text dialog comes up first; the puzzle then shows its code.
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
# The typed puzzle is not saved: the window's close button asks, as Alt-X does; No ends it.
close
wait 18
dump asked.png
key N
EOF

start_xvfb

cd "$work"
# In the sanitizer build: what the display libraries (D-Bus, the GL driver they load and
# unload) leave allocated at exit is theirs, not the program's; the headless runs check the
# program's own leaks. The address and undefined-behaviour checks stay on.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u PCHOST_CLOCK -u PCHOST_DOS_VERSION -u PCHOST_SCRIPT_GRACE \
  PCHOST_SCREEN=window PCHOST_SCRIPT="$work/script" PCHOST_FRAMES="$work" PCHOST_SCALE=1 \
  PCHOST_SOUND=off "$bin" >"$work/out" 2>"$work/err" &
pid=$!

wait_for_file shown.png
capture before
wait_for_file again.png
capture after

code=0
wait "$pid" || code=$?
pid=""
[ "$code" -eq 0 ] || fail "glyphant ended with $code"

[ -s asked.png ] || fail "no frame of the quit question was dumped"
cmp -s shown.png asked.png && fail "closing did not ask before the puzzle was lost"
cmp -s shown.png again.png || fail "the frame dumped after the window came back differs"
pngtopnm -quiet shown.png >shown.ppm
cmp -s before.ppm shown.ppm || fail "the window did not show the dumped frame"
cmp -s after.ppm shown.ppm || fail "the window shown again does not show its frame"
echo "ok: window hidden and shown again shows its frame"
