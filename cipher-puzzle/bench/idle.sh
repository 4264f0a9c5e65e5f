#!/usr/bin/env bash
# How much of a core glyphant uses while it waits for input (goal: under 1%). It starts on
# the real clock, closes the about box after one second and the new puzzle's dialog one
# second later, and waits in its event loop until Alt-X. Run by hand, not by ctest.
# usage: idle.sh <glyphant binary> [seconds (30)] [headless|window (headless)]
# "window" opens a real SDL window on $DISPLAY (without one: xvfb-run -a idle.sh ... window).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
exec bash "$top/scripts/idle_cpu.sh" "waiting for input" "$1" "${2:-30}" "${3:-headless}" \
  'wait 18\nkey Enter\nwait 18\nkey Esc\nwait %d\nkey Alt+X\n'
