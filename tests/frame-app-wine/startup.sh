#!/usr/bin/env bash
# Start-up paths of the .scr that must end on their own or leave another instance alone:
# a second instance keeps the running saver's log whole; a preview whose parent is gone
# before, during or after the start-up pump ends; a preview handle that is no window (a
# number too long for 64 bits among them) ends at once.
# Usage: startup.sh SCR HELPER WORKROOT
set -uo pipefail
SCR=$(realpath "$1")
BENCH_HELPER=$(realpath "$2")
source "$(dirname "$0")/../bench/bench.sh"
bench_init "$3/frame-app-startup" 800x600x24 || exit 1
export VASTREL_SAVER_LOG=1
log=$BENCH_RUN/Saver_Log.txt
has_line() { tr -d '\r' <"$log" 2>/dev/null | grep -qxF -- "$1"; }
END_SECONDS=15

bench_start saver "$SCR" /s
saver=$BENCH_PID
bench_check "the saver reaches its main loop" bench_wait_line saver "$log" '^All Data Was Loaded.$' 90
bench_start second "$SCR" /s
bench_check "a second instance gives up" bench_wait_gone "$BENCH_PID" "$END_SECONDS"
bench_check "  ... and the first saver's log is whole" has_line "All Data Was Loaded."
bench_key space
bench_check "a key ends the first saver" bench_wait_gone "$saver" "$END_SECONDS"
bench_check "  ... which closes its log" has_line "Log finished"

# The parent goes at a different moment each round: before the preview window exists,
# during the half-second pump, or while the loop runs. Every round must end.
for delay in 0 0.3 2; do
  rm -f "$BENCH_RUN/parent.stop" "$BENCH_WORK/parent.out"
  bench_start parent "$BENCH_HELPER" parent 300 200 parent.stop
  bench_wait_line parent "$BENCH_WORK/parent.out" '^hwnd=' 15
  parent=$(tr -d '\r' <"$BENCH_WORK/parent.out" | sed -n 's/^hwnd=//p')
  bench_start preview "$SCR" /p "$parent"
  preview=$BENCH_PID
  sleep "$delay"
  touch "$BENCH_RUN/parent.stop"
  bench_check "a preview whose parent goes after ${delay} s ends" bench_wait_gone "$preview" "$END_SECONDS"
done

for handle in 1 123456789012345678901234567890; do
  bench_start preview "$SCR" /p "$handle"
  bench_check "/p $handle (no such window) ends at once" bench_wait_gone "$BENCH_PID" "$END_SECONDS"
done
bench_start preview "$SCR" /p
bench_check "/p without a handle ends at once" bench_wait_gone "$BENCH_PID" "$END_SECONDS"

bench_finish
