#!/usr/bin/env bash
# How much of a core crossmere uses while it waits for input (goal: under 1%). It starts on
# the real clock, places a tile and waits in its main loop, which polls the mouse and the
# keyboard on every pass; the CPU time it takes over a stretch of that wait (start-up left
# out) is set against the wall time. Run by hand, not by ctest.
# usage: idle.sh <crossmere binary> [seconds (30)] [headless|window (headless)] [nomouse]
# "window" opens a real SDL window on $DISPLAY (without one: xvfb-run -a idle.sh ... window);
# "nomouse" runs with /NOMOUSE, so that only the keyboard is polled.
set -euo pipefail
seconds=${2:-30}
args=()
[ "${4:-}" = nomouse ] && args=(/NOMOUSE)
# A tile after one second; the measurement runs from 3 s to 3 + seconds, and the exit
# question comes 2 s after that.
exec bash "$(dirname "$0")/../../scripts/idle_cpu.sh" "waiting for input" "$1" "$seconds" \
  "${3:-headless}" 'wait 18\nkey Enter\nwait %d\nkey Alt+X\nwait 9\nkey Y\n' "${args[@]}"
