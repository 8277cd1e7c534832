#!/usr/bin/env bash
# The real saver full screen (/s) at 1024x768 under Wine: once the town has loaded, its
# pictures show the night sky, lit windows and the clock, and car lights that move from one
# picture to the next; the saver keeps running. Usage: town_screen.sh SCR BENCH_HELPER WORK_DIR
set -euo pipefail
scr=$1 BENCH_HELPER=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../bench/bench.sh"
bench_init "$work" 1024x768x24
export VASTREL_SAVER_LOG=1   # its log tells when loading is over
# Shots cut short (the saver's test seam, read only with the log on), so a slow machine sees
# several views within the test, among them streets with their cars, not only the first shot.
export VASTREL_TEST_SHOT_MS=4000
bench_start saver "$scr" /s
bench_check "the town loads" bench_wait_line saver "$BENCH_RUN/Saver_Log.txt" "All Data Was Loaded." 120

# A shot may look away from the roads or sit in a fade: pairs of pictures half a second apart
# (more than a frame even on a slow machine), until both checks have held, each in some picture.
picture() { bench_screenshot "$BENCH_WORK/$1.png" && convert "$BENCH_WORK/$1.png" -depth 8 "$BENCH_WORK/$1.ppm"; }
still=no lights=no attempt=0
checked_pair() {
  attempt=$((attempt + 1))
  sleep 0.5
  picture a$attempt && sleep 0.5 && picture b$attempt || return 1
  python3 "$here/check_town.py" still "$BENCH_WORK/a$attempt.ppm" >>"$BENCH_WORK/checks.txt" && still=yes
  python3 "$here/check_town.py" lights "$BENCH_WORK/a$attempt.ppm" "$BENCH_WORK/b$attempt.ppm" \
    >>"$BENCH_WORK/checks.txt" && lights=yes
  [ "$still" = yes ] && [ "$lights" = yes ]
}
bench_wait_for saver 120 checked_pair || true
echo "$attempt pairs of pictures; the checks that did not hold:"
sed 's/[0-9][0-9.]*/#/g' "$BENCH_WORK/checks.txt" 2>/dev/null | sort | uniq -c | sort -rn || true
bench_check "night sky, lit windows and the clock" test "$still" = yes
bench_check "car lights move between pictures" test "$lights" = yes
bench_check "the saver still runs" bench_running "$BENCH_PID"
bench_finish
