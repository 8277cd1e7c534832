#!/usr/bin/env bash
# Frame rate of the test window (/t, 600x400) beside a bare clear-and-present loop of the
# same size in the same run, on Wine/llvmpipe. A benchmark: it prints figures, passes nothing.
# Usage: fps_bench.sh BASE_SAVER BENCH_HELPER WORK_DIR [SECONDS]
set -euo pipefail
saver=$1 helper=$2 work=$3 seconds=${4:-8}
repo=$(cd "$(dirname "$0")/../.." && pwd)
[ -n "${FIXED_ADDRESS_LAYOUT:-}" ] || exec "$repo/tests/wine/fixed-layout.sh" bash "$0" "$@"
source "$repo/tests/bench/bench.sh"
bench_init "$work" 1024x768x24
cd "$BENCH_RUN"

wine "$saver" /t > saver.out 2>/dev/null &
saver_pid=$!
BENCH_PIDS+=("$saver_pid")
for _ in $(seq 1 $((seconds * 10 + 100))); do
  [ "$(grep -c '^fps=' saver.out 2>/dev/null || true)" -ge $((seconds + 2)) ] && break
  sleep 0.1
done
kill "$saver_pid" 2>/dev/null || true
wait "$saver_pid" 2>/dev/null || true

wine "$helper" d3dloop 600 400 "$seconds" 2>/dev/null | tr -d '\r' > loop.out
# The first two readings of the saver still hold the start-up.
saver_fps=$(tr -d '\r' < saver.out | grep '^fps=' | tail -n +3 | cut -d= -f2 | awk '{s+=$1; n++} END {if (n) printf "%.1f", s/n; else print 0}')
loop_fps=$(grep '^average=' loop.out | cut -d= -f2)
echo "test window 600x400: saver $saver_fps fps, bare clear+present loop $loop_fps fps"
awk -v a="$saver_fps" -v b="$loop_fps" 'BEGIN { if (b > 0) printf "ratio saver/bare = %.3f\n", a / b }'
