#!/usr/bin/env bash
# How much of a core a program uses while it waits for input (the goal: under 1%), for the
# programs' bench scripts. The program runs on the real clock from an input script; the CPU
# time it takes over a stretch of its wait (start-up left out) is set against the wall time.
# usage: idle_cpu.sh <what waits> <binary> <seconds> <headless|window> <script format>
#        [program arguments...]
# The script format is printf's, with one %d: the ticks (18.2 a second) of seconds + 4 s. The
# measurement runs from 3 s to 3 + seconds, so the script must keep the program waiting
# through that stretch and then end it.
# "window" opens a real SDL window on $DISPLAY (without one: xvfb-run -a ... window).
set -euo pipefail
what=$1
bin=$(realpath "$2")
seconds=$3
screen=$4
format=$5
shift 5
work=$(mktemp -d)
pid=""
cleanup() {
  # Only the program this script started, by its id, when the measurement failed.
  [ -z "$pid" ] || { kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; } || true
  rm -rf "$work"
}
trap cleanup EXIT

ticks=$(( ((seconds + 4) * 182 + 5) / 10 ))
# shellcheck disable=SC2059  # the format is the caller's script
printf "$format" "$ticks" >"$work/script"

env -u PCHOST_SCRIPT_GRACE PCHOST_SCREEN="$screen" PCHOST_CLOCK=real PCHOST_SOUND=off \
  PCHOST_SCRIPT="$work/script" PCHOST_FRAMES="$work" "$bin" "$@" >"$work/out" 2>"$work/err" &
pid=$!

# User plus system time of the process, in clock ticks (fields 14 and 15 of its stat line,
# counted after the command name, which is in parentheses).
cpu_ticks() { sed 's/.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'; }

sleep 3
t0=$(date +%s.%N)
c0=$(cpu_ticks)
sleep "$seconds"
c1=$(cpu_ticks)
t1=$(date +%s.%N)
wait "$pid" || {
  code=$?
  cat "$work/err" >&2
  echo "$(basename "$bin") ended with $code" >&2
  pid=""
  exit 1
}
pid=""

awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" \
    -v screen="$screen" -v what="$what" 'BEGIN {
  cpu = (c1 - c0) / hz; wall = t1 - t0; share = 100 * cpu / wall
  printf "%s, %s: %.2f s of CPU in %.1f s: %.2f%% of a core (goal: under 1%%)\n",
         screen, what, cpu, wall, share
  exit share < 1 ? 0 : 1 }'
