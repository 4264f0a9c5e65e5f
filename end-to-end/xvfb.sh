# Shared by the window end-to-end scripts (sourced): the tools they need, a work directory
# of their own with its cleanup (the program in $pid, when a check failed while it ran, and
# the X server), `fail`, and a private X server.

# Skips the test (77) when a tool is missing, outside CI; in CI a missing tool is a failure.
require_tools() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      [ -z "${CI:-}" ] || { echo "FAIL: $tool is missing" >&2; exit 1; }
      echo "SKIP: $tool is not installed (scripts/deps.sh installs it)"
      exit 77
    fi
  done
}

# A private X server; it picks a free display itself and writes its number, so runs side by
# side never race for one. Exports DISPLAY.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xpid=$!
  for _ in $(seq 1 600); do
    grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null && break
    kill -0 "$xpid" 2>/dev/null || { cat "$work/xvfb.log" >&2; echo "FAIL: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
  done
  grep -q '^[0-9][0-9]*$' "$work/display" || { echo "FAIL: Xvfb gave no display" >&2; exit 1; }
  export DISPLAY=":$(cat "$work/display")"
}

work=$(mktemp -d)
pid="" xpid=""
cleanup() {
  # Only what the script started, by its ids.
  for p in $pid $xpid; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/err" ] && cat "$work/err" >&2; exit 1; }
