# Sourced by the window tests (bash) at their start: the check for the tools they need, a
# work directory, the clean-up at exit of what a test started (the program's id in pid, the X
# server's in xpid), a private X server, and the pixels of a program's window as the X server
# holds them.

# need_tools <tool>...: the test is skipped (77) when one is missing, outside CI.
need_tools() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      # CI installs them (scripts/deps.sh); there a missing tool is a failure.
      [ -z "${CI:-}" ] || { echo "FAIL: $tool is missing" >&2; exit 1; }
      echo "SKIP: $tool is not installed (scripts/deps.sh installs it)"
      exit 77
    fi
  done
}

work=$(mktemp -d)
pid="" xpid=""
cleanup() {
  # Only what the test started, by its ids: the program when a check failed while it ran,
  # and the X server.
  for p in $pid $xpid; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/err" ] && cat "$work/err" >&2; exit 1; }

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

# start_xvfb <work dir>: a private X server, whose id goes to xpid for the caller's clean-up,
# and DISPLAY set to it. It picks a free display itself and writes its number, so runs side
# by side never race for one.
start_xvfb() {
  local dir=$1
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  xpid=$!
  for _ in $(seq 1 600); do
    grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null && break
    kill -0 "$xpid" 2>/dev/null || { cat "$dir/xvfb.log" >&2; fail "Xvfb did not start"; }
    sleep 0.1
  done
  grep -q '^[0-9][0-9]*$' "$dir/display" || fail "Xvfb gave no display"
  export DISPLAY=":$(cat "$dir/display")"
}

# wait_program <name>: waits for the program ($pid) to end; it must end with 0.
wait_program() {
  local code=0
  wait "$pid" || code=$?
  pid=""
  [ "$code" -eq 0 ] || fail "$1 ended with $code"
}
