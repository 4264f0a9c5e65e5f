#!/usr/bin/env bash
# How much of a core tumbleon uses while a game is paused (goal: under 1%). It starts on the
# real clock, starts a game, pauses it and waits in the pause's key loop; the CPU time it
# takes over a stretch of that wait (start-up and the game's start left out) is set against
# the wall time. Run by hand, not by ctest.
# usage: idle.sh <tumbleon binary> [seconds (30)] [headless|window (headless)]
# "window" opens a real SDL window on $DISPLAY (without one: xvfb-run -a idle.sh ... window).
set -euo pipefail
bin=$(realpath "$1")
seconds=${2:-30}
screen=${3:-headless}
work=$(mktemp -d)
pid=""
cleanup() {
  # Only the tumbleon this script started, by its id, when the measurement failed.
  [ -z "$pid" ] || { kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; } || true
  rm -rf "$work"
}
trap cleanup EXIT

# The game starts after one second and is paused a second later; the measurement runs from
# 4 s to 4 + seconds, and the program quits 2 s after that (18.2 ticks a second).
ticks=$(( ((seconds + 4) * 182 + 5) / 10 ))
printf 'wait 18\nkey Enter\nwait 18\nkey Esc\nwait %d\nkey Alt+X\n' "$ticks" >"$work/script"

cd "$work"
env -u PCHOST_SCRIPT_GRACE PCHOST_SCREEN="$screen" PCHOST_CLOCK=real PCHOST_SOUND=off \
  PCHOST_SCRIPT="$work/script" PCHOST_FRAMES="$work" PCHOST_DRIVES="C=$work" "$bin" \
  >"$work/out" 2>"$work/err" &
pid=$!

# User plus system time of the process, in clock ticks (fields 14 and 15 of its stat line,
# counted after the command name, which is in parentheses).
cpu_ticks() { sed 's/.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'; }

sleep 4
t0=$(date +%s.%N)
c0=$(cpu_ticks)
sleep "$seconds"
c1=$(cpu_ticks)
t1=$(date +%s.%N)
wait "$pid" || { code=$?; cat "$work/err" >&2; echo "tumbleon ended with $code" >&2; pid=""; exit 1; }
pid=""

awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" \
    -v screen="$screen" 'BEGIN {
  cpu = (c1 - c0) / hz; wall = t1 - t0; share = 100 * cpu / wall
  printf "%s, paused game: %.2f s of CPU in %.1f s: %.2f%% of a core (goal: under 1%%)\n",
         screen, cpu, wall, share
  exit share < 1 ? 0 : 1 }'
