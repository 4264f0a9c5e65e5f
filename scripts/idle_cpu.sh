#!/usr/bin/env bash
# How much of a core a program uses while it waits (goal: under 1%): it runs on the real
# clock from an input script, and the CPU time it takes from `lead` seconds on, for
# `seconds`, is set against the wall time. The input script (its text, the last argument)
# must end the program a little after that. Used by the programs' bench/idle.sh.
# usage: idle_cpu.sh <binary> <lead seconds> <seconds> <headless|window> <what> <script>
set -euo pipefail
bin=$(realpath "$1")
lead=$2 seconds=$3 screen=$4 what=$5
work=$(mktemp -d)
script="$work/script"
printf '%s\n' "$6" >"$script"
pid=""
cleanup() {
  # Only the program this script started, by its id, when the measurement failed.
  [ -z "$pid" ] || { kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; } || true
  rm -rf "$work"
}
trap cleanup EXIT

cd "$work"
env -u PCHOST_SCRIPT_GRACE PCHOST_SCREEN="$screen" PCHOST_CLOCK=real PCHOST_SOUND=off \
  PCHOST_SCRIPT="$script" PCHOST_FRAMES="$work" "$bin" >"$work/out" 2>"$work/err" &
pid=$!

# User plus system time of the process, in clock ticks (fields 14 and 15 of its stat line,
# counted after the command name, which is in parentheses).
cpu_ticks() { sed 's/.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'; }

sleep "$lead"
t0=$(date +%s.%N)
c0=$(cpu_ticks)
sleep "$seconds"
c1=$(cpu_ticks)
t1=$(date +%s.%N)
wait "$pid" || { code=$?; cat "$work/err" >&2; echo "$(basename "$bin") ended with $code" >&2; pid=""; exit 1; }
pid=""

awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" \
    -v what="$screen, $what" 'BEGIN {
  cpu = (c1 - c0) / hz; wall = t1 - t0; share = 100 * cpu / wall
  printf "%s: %.2f s of CPU in %.1f s: %.2f%% of a core (goal: under 1%%)\n",
         what, cpu, wall, share
  exit share < 1 ? 0 : 1 }'
