#!/usr/bin/env bash
# How much of a core ponderoo uses while its main screen waits for input (goal: under 1%):
# it starts on the real clock, its title box is closed, and it waits in its main loop with the
# start prompt up until Esc ends it. Run by hand, not by ctest.
# usage: idle.sh <ponderoo binary> [seconds (30)] [headless|window (headless)]
# "window" opens a real SDL window on $DISPLAY (without one: xvfb-run -a idle.sh ... window).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
exec bash "$top/scripts/idle_cpu.sh" "main screen waiting" "$1" "${2:-30}" "${3:-headless}" \
  'key Enter\nwait %d\nkey Esc\n'
