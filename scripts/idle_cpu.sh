#!/usr/bin/env bash
# The share of a core a program takes while it waits for input, for the programs' idle
# benchmarks (goal: under 1%). The program runs on the real clock from the caller's input
# script, which must keep it waiting for input from 3 s to 3 + seconds and end it after
# that; the CPU time it takes over that stretch (start-up left out) is set against the wall
# time. Exits 0 when the share is under 1%.
# usage: idle_cpu.sh <name> <script> <seconds> <headless|window> <binary> [arguments...]
set -euo pipefail
name=$1
script=$(realpath "$2")
seconds=$3
screen=$4
bin=$(realpath "$5")
shift 5
work=$(mktemp -d)
pid=""
cleanup() {
  # Only the program this script started, by its id, when the measurement failed.
  [ -z "$pid" ] || { kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; } || true
  rm -rf "$work"
}
trap cleanup EXIT

env -u PCHOST_SCRIPT_GRACE PCHOST_SCREEN="$screen" PCHOST_CLOCK=real PCHOST_SOUND=off \
  PCHOST_SCRIPT="$script" PCHOST_FRAMES="$work" "$bin" "$@" >"$work/out" 2>"$work/err" &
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
wait "$pid" || { code=$?; cat "$work/err" >&2; echo "$name ended with $code" >&2; pid=""; exit 1; }
pid=""

awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" \
    -v screen="$screen" 'BEGIN {
  cpu = (c1 - c0) / hz; wall = t1 - t0; share = 100 * cpu / wall
  printf "%s, waiting for input: %.2f s of CPU in %.1f s: %.2f%% of a core (goal: under 1%%)\n",
         screen, cpu, wall, share
  exit share < 1 ? 0 : 1 }'
