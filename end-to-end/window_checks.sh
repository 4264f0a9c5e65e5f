# Sourced by the window tests (bash) after common.sh: the program started in a real window,
# waiting for a file it writes, the pixels of its window as the X server holds them, and the
# wait for its end.

# start_in_window <binary> [NAME=value...]: the program in a real SDL window on $DISPLAY,
# driven by $work/script on the real clock, dumping frames into $work, with the host's other
# settings out of the way; its id goes to pid. In the sanitizer build the display libraries'
# own allocations at exit are theirs (the headless runs check the program's leaks); the
# address and undefined-behaviour checks stay on.
start_in_window() {
  local bin=$1
  shift
  [ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
  env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u PCHOST_CLOCK -u PCHOST_SCRIPT_GRACE \
    -u PCHOST_DOS_VERSION -u PCHOST_PONDEROO_KEY PCHOST_SCREEN=window \
    PCHOST_SCRIPT="$work/script" PCHOST_FRAMES="$work" PCHOST_SCALE=1 PCHOST_SOUND=off "$@" \
    "$bin" >"$work/out" 2>"$work/err" &
  pid=$!
}

# Waits (at most two minutes, for a loaded machine) until the program has written a file
# into $work.
wait_for_file() {
  for _ in $(seq 1 1200); do
    [ -e "$work/$1" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended before it wrote $1"
    sleep 0.1
  done
  fail "the program never wrote $1"
}

# capture_window <window name> <path without extension>: writes <path>.xwd and <path>.ppm.
# xwd's own colour map is left aside: SDL may choose a DirectColor visual, whose pixel
# values are the RGB it drew.
capture_window() {
  local name=$1 base=$2
  xwd -silent -name "$name" >"$base.xwd" || fail "no window to capture ($base)"
  # header size, version, format, depth, width, height, x offset, byte order, unit, bit
  # order, pad, bits per pixel, bytes per line, visual, three masks, bits per RGB, map
  # entries, colours: each a big-endian 32-bit word.
  local h
  read -r -d '' -a h < <(od -A n -t u4 --endian=big -N 80 -v "$base.xwd") || true
  local width=${h[4]} height=${h[5]}
  [ "${h[2]}" = 2 ] && [ "${h[11]}" = 32 ] && [ "${h[12]}" = $((width * 4)) ] \
    || fail "unexpected xwd layout: ${h[*]}"
  # 32-bit pixels with the masks FF0000, FF00, FF: B G R x in memory when LSB first.
  local channels="2 1 0"
  [ "${h[7]}" = 1 ] && channels="1 2 3"
  {
    printf 'P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nENDHDR\n' "$width" "$height"
    tail -c +$((h[0] + h[19] * 12 + 1)) "$base.xwd" | head -c $((width * height * 4))
  } | pamchannel -quiet -tupletype=RGB $channels | pamtopnm -quiet >"$base.ppm"
}

# wait_program <name>: waits for the program ($pid) to end; it must end with 0.
wait_program() {
  local code=0
  wait "$pid" || code=$?
  pid=""
  [ "$code" -eq 0 ] || fail "$1 ended with $code"
}
