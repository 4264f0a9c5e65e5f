# What the end-to-end scripts share, sourced by them (POSIX sh): runs with no display, the
# check of a run's exit code and output, and a private X server. The functions use the
# script's $work directory.

# No display of any kind, and the host's own settings out of the way.
nodisplay() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u PCHOST_SCREEN -u PCHOST_SCRIPT \
    -u PCHOST_SCRIPT_GRACE -u PCHOST_DOS_VERSION -u PCHOST_PONDEROO_KEY PCHOST_SOUND=off "$@"
}

# expect <exit code> <expected stdout file> <command...>
expect() {
  want_code=$1
  want_out=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  code=$?
  if [ "$code" -ne "$want_code" ]; then
    echo "exit code $code, expected $want_code"
    cat "$work/err"
    exit 1
  fi
  if ! cmp -s "$work/out" "$want_out"; then
    echo "standard output differs:"
    diff "$want_out" "$work/out"
    exit 1
  fi
}

# require_tools <tool...>: skips the script (exit 77) when a tool is missing; CI installs
# them (scripts/deps.sh), so there a missing tool is a failure.
require_tools() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      [ -z "${CI:-}" ] || { echo "FAIL: $tool is missing" >&2; exit 1; }
      echo "SKIP: $tool is not installed (scripts/deps.sh installs it)"
      exit 77
    fi
  done
}

# start_xvfb: a private X server; it picks a free display itself and writes its number, so
# runs side by side never race for one. Sets xpid (for the script's clean-up) and DISPLAY.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xpid=$!
  for _ in $(seq 1 600); do
    grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null && break
    kill -0 "$xpid" 2>/dev/null || { cat "$work/xvfb.log" >&2; echo "FAIL: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
  done
  grep -q '^[0-9][0-9]*$' "$work/display" || { echo "FAIL: Xvfb gave no display" >&2; exit 1; }
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
}

# For `trap cleanup EXIT` in the scripts that start a program and an X server: ends what the
# script started, by its ids ($pid, the program, when a check failed while it ran; $xpid, the
# X server), and removes $work.
cleanup() {
  for p in ${pid:-} ${xpid:-}; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
  rm -rf "$work"
}

# fail <reason>: says why, with what the program wrote on standard error, and ends the script.
fail() { echo "FAIL: $*" >&2; [ -f "$work/err" ] && cat "$work/err" >&2; exit 1; }

# expect_unanswered <script file> <command...>: run headless from the script, which leaves the
# program waiting for input: it ends with 124 (the script used up) and prints nothing.
expect_unanswered() {
  script=$1
  shift
  : >"$work/want"
  expect 124 "$work/want" nodisplay PCHOST_SCRIPT="$script" PCHOST_SCRIPT_GRACE=18 "$@"
}

