#!/bin/sh
# ponderoo as a user runs it: ponderoo.sh <ponderoo binary> <case>.
# The text screens and the refusal without a display run with no display at all; a whole test
# runs headless from a script, with a question file of its own in the current directory.
set -u
bin=$(realpath "$1")
case_name=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/common.sh"

header() { printf '\nPONDEROO\nby Ira Stenwick\nVERSION 2.01  (Rev 1)\n\n'; }

case $case_name in
  help)
    { header; printf '%s\n' '/VER     - program version' '/NOMOUSE - disables mouse' \
        '/NOSOUND - defaults to no sound' '/?       - this help' ''; } >"$work/want"
    expect 0 "$work/want" nodisplay "$bin" '/?'
    ;;
  version)
    { header; printf '%s\n' 'Developed for use with 100% IBM compatibles' \
        'that have 640K memory, DOS version 3.3 or later,' 'and VGA display adapters.' '' ''; \
    } >"$work/want"
    expect 0 "$work/want" nodisplay "$bin" /nosound /VERSION
    ;;
  no-display)
    # A window is asked for and there is no display (nor SDL's dummy driver, which the test
    # run sets): no VGA to run on.
    printf 'You need a VGA monitor to run this program!\n' >"$work/want"
    expect 0 "$work/want" nodisplay PCHOST_SCREEN=window SDL_VIDEODRIVER=offscreen-none "$bin"
    ;;
  headless-run)
    # The title box closed; two questions, answered with the unlisted switch word of the
    # setting, so every answer is right whatever place the correct one took; the score box,
    # then Esc.
    printf '2\r\nFirst?\r\nA\r\nB\r\nC\r\nD\r\nE\r\nSecond?\r\nA\r\nB\r\nC\r\nD\r\nE\r\n' \
      >"$work/QUESTION.PDR"
    cat >"$work/script" <<'EOF2'
key Enter
wait 30
dump main.png
key F4
wait 20
dump question.png
key 1
wait 70
key 2
wait 70
dump score.png
key Enter
wait 10
key Esc
EOF2
    : >"$work/want"
    (cd "$work" && expect 0 "$work/want" nodisplay PCHOST_SCRIPT="$work/script" \
      PCHOST_FRAMES="$work" PCHOST_PONDEROO_KEY=ALLRIGHT "$bin" /allright /nosound) || exit 1
    for frame in main question score; do
      [ -s "$work/$frame.png" ] || { echo "no frame $frame.png was dumped"; exit 1; }
    done
    for pair in main:question question:score; do
      if cmp -s "$work/${pair%%:*}.png" "$work/${pair##*:}.png"; then
        echo "frames ${pair%%:*} and ${pair##*:} are the same"
        exit 1
      fi
    done
    ;;
  unanswered)
    # The script runs out while the program waits for input.
    printf 'wait 30\nkey F4\n' >"$work/script"
    : >"$work/want"
    nodisplay PCHOST_SCRIPT="$work/script" PCHOST_SCRIPT_GRACE=18 "$bin" >"$work/out" 2>&1
    code=$?
    [ "$code" -eq 124 ] || { echo "exit code $code, expected 124"; cat "$work/out"; exit 1; }
    ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "ok: $case_name"
