#!/bin/sh
# glyphant as a user runs it: glyphant.sh <glyphant binary> <case>.
# The text switches run with no display at all; the full program runs headless from a script.
set -u
bin=$1
case_name=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/common.sh"

notice='(C) Copyright 1995 Dara Quint.  All rights reserved.'

case $case_name in
  version)
    printf 'Glyphant\nVersion 1.00     (Rev 3)\nby Dara Quint\nArtwork by Ned Farrow\n%s\n\n' \
      "$notice" >"$work/want"
    expect 0 "$work/want" nodisplay "$bin" /VER
    ;;
  usage)
    printf '%s\n' 'Glyphant v1.00' 'by Dara Quint' "$notice" 'Syntax:' 'GLYPHANT [/<switch>]' '' \
      'Switch      What it does' '/?,H        This Information' \
      '/V          Force VGA graphics' "/NOMOUSE    Don't use the Mouse" \
      '/VER        Print Program Version Information' '' \
      "Each switch must include a '/' and multiple switches" \
      'must be separated by at least one space.' '' >"$work/want"
    expect 0 "$work/want" nodisplay "$bin" '/?'
    expect 0 "$work/want" nodisplay "$bin" /h
    ;;
  library-version)
    printf 'QVL VGA Library Version 1.53 (Rev 1)\n' >"$work/want"
    expect 0 "$work/want" nodisplay "$bin" /QVLVER
    ;;
  old-dos)
    printf 'This program requires DOS 3.3 or higher\n' >"$work/want"
    expect 1 "$work/want" nodisplay PCHOST_DOS_VERSION=3.20 "$bin" /VER
    ;;
  headless-run)
    # Start-up shows the about box (Enter is Continue), then opens a new puzzle with its text
    # dialog: a text, the puzzle shows its code, another grid from the menu, and Alt-X asks
    # before the typed puzzle is lost (No).
    cat >"$work/script" <<'EOF'
wait 10
dump about.png
key Enter
wait 10
dump start.png
type Hello World
key Enter
wait 4
dump puzzle.png
key Alt+G
wait 2
key S
wait 4
dump square.png
key Alt+X
wait 4
dump quit.png
key N
EOF
    : >"$work/want"
    expect 0 "$work/want" nodisplay PCHOST_DOS_VERSION=3.30 PCHOST_SCRIPT="$work/script" \
      PCHOST_FRAMES="$work" "$bin"
    for frame in about start puzzle square quit; do
      [ -s "$work/$frame.png" ] || { echo "no frame $frame.png was dumped"; exit 1; }
    done
    # Each step changed the screen: the dialog went, the grid changed, the question came.
    for pair in about:start start:puzzle puzzle:square square:quit; do
      if cmp -s "$work/${pair%%:*}.png" "$work/${pair##*:}.png"; then
        echo "frames ${pair%%:*} and ${pair##*:} are the same"
        exit 1
      fi
    done
    if [ -n "${GLYPHANT_KEEP_FRAME:-}" ]; then cp "$work/start.png" "$GLYPHANT_KEEP_FRAME"; fi
    if [ -n "${GLYPHANT_KEEP_ABOUT:-}" ]; then cp "$work/about.png" "$GLYPHANT_KEEP_ABOUT"; fi
    ;;
  save-and-open)
    # A puzzle saved under a name typed into the file dialog (Save As), New, and the file
    # opened again from the dialog: the same picture as when it was saved. The about box
    # first: Alt-C is its Continue.
    mkdir "$work/drive"
    cat >"$work/script" <<'EOF'
wait 10
key Alt+C
wait 10
type Hello World
key Enter
wait 4
key Ctrl+A
wait 6
dump save-dialog.png
type hello
key Enter
wait 6
dump saved.png
key Ctrl+N
wait 6
key Esc
wait 4
dump new.png
key Ctrl+L
wait 6
dump open-dialog.png
type hello
key Enter
wait 6
dump opened.png
key Alt+X
wait 4
EOF
    : >"$work/want"
    expect 0 "$work/want" nodisplay PCHOST_DRIVES="C=$work/drive" PCHOST_SCRIPT="$work/script" \
      PCHOST_FRAMES="$work" sh -c 'cd "$1" && shift && exec "$@"' sh "$work/drive" "$bin"
    [ -s "$work/drive/hello.GLY" ] || { echo "no puzzle file was saved"; exit 1; }
    cmp -s "$work/saved.png" "$work/opened.png" || { echo "the opened puzzle looks different"; exit 1; }
    for pair in saved:save-dialog saved:new new:open-dialog; do
      if cmp -s "$work/${pair%%:*}.png" "$work/${pair##*:}.png"; then
        echo "frames ${pair%%:*} and ${pair##*:} are the same"
        exit 1
      fi
    done
    ;;
  print)
    # The help text printed from the help window (Alt-P), then the contest entry form
    # (Ctrl-P, Yes), both to the printer file: the bytes of each printout, form feeds and all.
    # The help text is 155 lines: 57 after the title block, 59, 39, each page ending in a form
    # feed; the form follows after its lone CR. Checked by eye once, kept as the expected file.
    cat >"$work/script" <<'EOF'
wait 10
key Enter
wait 10
key Esc
wait 6
key F1
wait 8
key Alt+P
wait 60
key Enter
wait 6
key Ctrl+P
wait 6
key Y
wait 60
key Alt+X
wait 6
EOF
    : >"$work/want"
    expect 0 "$work/want" nodisplay PCHOST_PRINTER="$work/printed" PCHOST_SCRIPT="$work/script" \
      "$bin"
    if ! cmp -s "$work/printed" "$(dirname "$0")/expected/glyphant-print.prn"; then
      echo "the printed bytes differ from expected/glyphant-print.prn"
      cmp "$work/printed" "$(dirname "$0")/expected/glyphant-print.prn"
      exit 1
    fi
    ;;
  unanswered-quit)
    # Cancel keeps the program running; the script then runs out while it waits for input.
    # Esc closes the about box first.
    printf 'wait 10\nkey Esc\nwait 10\ntype abc\nkey Enter\nwait 4\nkey Alt+X\nwait 4\nkey C\n' >"$work/script"
    : >"$work/want"
    expect 124 "$work/want" nodisplay PCHOST_SCRIPT="$work/script" PCHOST_SCRIPT_GRACE=18 "$bin"
    ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "ok: $case_name"
