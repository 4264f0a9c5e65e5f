#!/usr/bin/env bash
# How much of a core tumbleon uses while a game is paused (goal: under 1%). It starts on the
# real clock, starts a game, pauses it and waits in the pause's key loop; the CPU time over
# a stretch of that wait (start-up and the game's start left out) is set against the wall
# time. Run by hand, not by ctest.
# usage: idle.sh <tumbleon binary> [seconds (30)] [headless|window (headless)]
# "window" opens a real SDL window on $DISPLAY (without one: xvfb-run -a idle.sh ... window).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
# The game starts after one second and is paused a second later; the measurement runs from
# 3 s to 3 + seconds, and the program quits 2 s after that.
exec bash "$top/scripts/idle_cpu.sh" "paused game" "$1" "${2:-30}" "${3:-headless}" \
  'wait 18\nkey Enter\nwait 18\nkey Esc\nwait %d\nkey Alt+X\n'
