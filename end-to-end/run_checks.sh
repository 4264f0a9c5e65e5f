# Sourced by the scripts that run a program as a user does (POSIX sh): a run with no display
# and the host's settings out of the way, and the check of a run's exit code and standard
# output, in a work directory of the script's own (work), removed at exit.

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# nodisplay <command...>: no display of any kind, and the host's own settings out of the way
# (a command may set them again: `nodisplay PCHOST_SCRIPT=... program`).
nodisplay() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u PCHOST_SCREEN -u PCHOST_SCRIPT \
    -u PCHOST_SCRIPT_GRACE -u PCHOST_DOS_VERSION PCHOST_SOUND=off "$@"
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

# expect_unanswered <script file> <command...>: run headless from the script, which leaves the
# program waiting for input: it ends with 124 (the script used up) and prints nothing.
expect_unanswered() {
  script=$1
  shift
  : >"$work/want"
  expect 124 "$work/want" nodisplay PCHOST_SCRIPT="$script" PCHOST_SCRIPT_GRACE=18 "$@"
}
