#!/usr/bin/env bash
# ponderoo in a real SDL window under Xvfb, driven by an input script on the real clock: the
# main screen comes up, a test starts, the X server holds a window of the program's name,
# and the window's close button ends the program through its own way out (exit code 0,
# nothing printed). The X server is Xvfb, started here on a display of its own.
# usage: ponderoo_window.sh <ponderoo binary>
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
# The title box closed with its OK key.
key Enter
wait 36
dump main.png
# The new-test button clicked (36-132 x 179-197).
click left 80 188
wait 24
dump question.png
# Ten seconds for the look at the window.
wait 182
close
EOF2

start_xvfb

cd "$work"
start_in_window "$bin"

wait_for_file question.png
xwd -silent -name ponderoo >"$work/window.xwd" || fail "no window named ponderoo"
[ -s "$work/window.xwd" ] || fail "the window could not be captured"

wait_program "ponderoo, its window closed,"
[ ! -s "$work/out" ] || fail "ponderoo printed $(cat "$work/out")"
cmp -s main.png question.png && fail "starting the test changed nothing on the screen"
echo "ok: ponderoo in a window, closed by its close button"
