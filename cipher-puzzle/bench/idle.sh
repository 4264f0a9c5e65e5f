#!/usr/bin/env bash
# How much of a core glyphant uses while it waits for input (goal: under 1%). It starts on
# the real clock, leaves the new puzzle's dialog and waits in its event loop; the CPU time it
# takes over a stretch of that wait (start-up left out) is set against the wall time. Run by
# hand, not by ctest.
# usage: idle.sh <glyphant binary> [seconds (30)] [headless|window (headless)]
# "window" opens a real SDL window on $DISPLAY (without one: xvfb-run -a idle.sh ... window).
set -euo pipefail
seconds=${2:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The dialog goes after one second; the measurement runs from 3 s to 3 + seconds, and the
# program quits 2 s after that (18.2 ticks a second).
ticks=$(( ((seconds + 4) * 182 + 5) / 10 ))
printf 'wait 18\nkey Esc\nwait %d\nkey Alt+X\n' "$ticks" >"$work/script"
bash "$(dirname "$0")/../../scripts/idle_cpu.sh" glyphant "$work/script" "$seconds" \
  "${3:-headless}" "$1"
