#!/usr/bin/env bash
# The installed programs run from any directory: `cmake --install` into a fresh prefix, then
# each program is started from an unrelated directory, with no build tree on its path.
# usage: install.sh <cmake> <build dir>
set -euo pipefail
cmake=$1
build=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/err" ] && cat "$work/err" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$work/prefix" >"$work/log" 2>&1 \
  || { cat "$work/log" >&2; fail "cmake --install failed"; }
for p in glyphant klon trax1 ponderoo tumbleon crossmere; do
  [ -x "$work/prefix/bin/$p" ] || fail "$p was not installed in bin/"
done

mkdir "$work/elsewhere"
cd "$work/elsewhere"
# No display, no host settings from outside; the DOS drives are the work directory.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u PCHOST_SCREEN -u PCHOST_SCRIPT \
    -u PCHOST_DOS_VERSION PCHOST_SOUND=off PCHOST_DRIVES="C=$work" XDG_CACHE_HOME="$work/cache" \
    "$@" </dev/null >"$work/out" 2>"$work/err"
}

run "$work/prefix/bin/glyphant" /VER || fail "installed glyphant /VER ended with $?"
grep -q '^Version 1.00     (Rev 3)$' "$work/out" || fail "installed glyphant printed no version"
# The program itself, headless from a script: its about box (Enter), its new puzzle's
# dialog, then Esc and Alt-X.
printf 'wait 10\nkey Enter\nwait 10\nkey Esc\nwait 4\nkey Alt+X\n' >"$work/script"
run env PCHOST_SCRIPT="$work/script" "$work/prefix/bin/glyphant" \
  || fail "installed glyphant ended with $? in a scripted run"
run "$work/prefix/bin/klon" || fail "installed klon ended with $?"
grep -q '^KLON ' "$work/out" || fail "installed klon showed no usage screen"
run "$work/prefix/bin/trax1" || fail "installed trax1 ended with $?"
grep -q '^TRAX1 ' "$work/out" || fail "installed trax1 showed no usage screen"
[ -x "$work/prefix/bin/crossmere" ] || fail "crossmere was not installed in bin/"
for f in cmpd.dat cmpdd.dat cmpdd-LICENSE.txt; do
  [ -f "$work/prefix/share/crossmere/$f" ] || fail "crossmere's $f was not installed"
done
# A tile placed, then Alt-X and Yes.
printf 'wait 10\nkey Enter\nwait 2\nkey Alt+X\nwait 4\nkey Y\n' >"$work/crossmere-script"
run env PCHOST_SCRIPT="$work/crossmere-script" "$work/prefix/bin/crossmere" \
  || fail "installed crossmere ended with $? in a scripted run"
for f in GRAPHICS.PDR INFO.PDR QUESTION.PDR; do
  [ -f "$work/prefix/share/ponderoo/$f" ] || fail "ponderoo's $f was not installed"
done
# ponderoo: the title box closed, then Esc.
printf 'key Enter\nwait 30\nkey Esc\n' >"$work/ponderoo-script"
run env PCHOST_SCRIPT="$work/ponderoo-script" "$work/prefix/bin/ponderoo" /nosound \
  || fail "installed ponderoo ended with $? in a scripted run"
# tumbleon keeps its TUMBLEON.PRF in the current directory: it is written here.
printf 'wait 10\nkey Alt+X\n' >"$work/tumbleon-script"
run env PCHOST_SCRIPT="$work/tumbleon-script" "$work/prefix/bin/tumbleon" \
  || fail "installed tumbleon ended with $? in a scripted run"
echo "ok: installed programs run from another directory"
