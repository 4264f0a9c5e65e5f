#!/bin/sh
# crossmere as a user runs it: crossmere.sh <crossmere binary> <case>.
# The text switches and the missing screen run with no display at all; the game runs
# headless from a script; damaged data files in the current directory, which is looked in
# first, end the start-up.
set -u
bin=$1
case_name=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
cd "$work" || exit 1

version() { printf ' \nCrossmere 1.00 (rev 2)\nWritten by Corin B. Ashdown\n \n'; }

# A headless run from this script on the virtual clock: Alt-X, then Y.
printf 'wait 10\nkey Alt+X\nwait 4\nkey Y\n' >"$work/quit"
headless() { nodisplay PCHOST_SCRIPT="$work/quit" "$@"; }

case $case_name in
  version)
    version >"$work/want"
    expect 0 "$work/want" nodisplay "$bin" /VER
    expect 0 "$work/want" nodisplay "$bin" /ver /NOSUCH
    ;;
  usage)
    { version; printf '%s\n' 'Command Line Switches:' '' \
        '  /NOMOUSE  Disables mouse at startup.' '  /VER      Displays version information.' \
        '  /V        Bypasses video detection and forces VGA.' \
        '  /?        Displays this command line help.'; } >"$work/want"
    expect 0 "$work/want" nodisplay "$bin" '/?'
    expect 0 "$work/want" nodisplay "$bin" /nomouse '/?' /VER
    ;;
  no-screen)
    # No display to open a window on: no VGA, with or without /V.
    printf '\n  Requires at least a VGA card and monitor.\n' >"$work/want"
    expect 1 "$work/want" nodisplay "$bin"
    expect 1 "$work/want" nodisplay "$bin" /V
    ;;
  graphics-error)
    printf '\nError reading cmpd.dat\n' >"$work/want"
    printf 'abc' >cmpd.dat  # shorter than the size it must begin with
    expect 1 "$work/want" headless "$bin"
    printf '\0\0\0\0' >cmpd.dat  # a size of 0
    expect 1 "$work/want" headless "$bin"
    ;;
  dictionary-error)
    printf '\nError reading cmpdd.dat\n' >"$work/want"
    head -c 1000 /dev/zero >cmpdd.dat  # far short of its 53,425 bytes
    expect 1 "$work/want" headless "$bin"
    : >cmpdd.dat
    expect 1 "$work/want" headless "$bin"
    ;;
  headless-run)
    # A few tiles by keyboard and mouse, a refused restart, the window's close answered No,
    # then Alt-X and Yes.
    cat >"$work/script" <<'SCRIPT'
wait 10
dump start.png
key Enter Right Enter Down Enter
click left 400 304
wait 2
dump play.png
key Alt+N
wait 4
dump restart.png
key N
wait 2
close
wait 4
key N
wait 2
key Alt+X
wait 4
key Y
SCRIPT
    : >"$work/want"
    expect 0 "$work/want" nodisplay PCHOST_SCRIPT="$work/script" PCHOST_FRAMES="$work" "$bin"
    for frame in start play restart; do
      [ -s "$work/$frame.png" ] || { echo "no frame $frame.png was dumped"; exit 1; }
    done
    for pair in start:play play:restart; do
      if cmp -s "$work/${pair%%:*}.png" "$work/${pair##*:}.png"; then
        echo "frames ${pair%%:*} and ${pair##*:} are the same"
        exit 1
      fi
    done
    ;;
  unanswered-exit)
    # Esc refuses; the script then runs out while the game waits for input.
    printf 'wait 10\nkey Alt+X\nwait 4\nkey Esc\n' >"$work/script"
    expect_unanswered "$work/script" "$bin"
    ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "ok: $case_name"
