#!/usr/bin/env bash
# Benchmark of the media archive decoder (prints figures; not a test): a release native build
# in build/bench decodes every compressed member of the test archives many times, and unar
# decodes the same members in the same run. scripts/bench-archive.sh [iterations] (default 200)
# unar runs as one process per archive per pass, each writing the members to stdout; its
# start-up time (measured on a 7-byte stored member) is also shown taken off.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
iterations=${1:-200}
build="$repo/build/bench"
testdata="$repo/../shared/testdata/rar"

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVASTREL_SANITIZE=OFF >/dev/null
cmake --build "$build" --target archive_bench >/dev/null

"$build/bin/archive_bench" "$testdata" "$iterations"

if ! command -v unar >/dev/null; then
  echo "unar: not installed (Debian package unar); no comparison"
  exit 0
fi
members=$("$build/bin/archive_bench" --list "$testdata")
archives=$(cut -f1 <<<"$members" | sort -u)
bytes=$(awk -F'\t' '{s += $3} END {print s}' <<<"$members")
passes=$(( iterations / 20 > 5 ? iterations / 20 : 5 ))

now() { date +%s.%N; }
start=$(now)
for ((i = 0; i < passes; i++)); do
  for a in $archives; do
    # shellcheck disable=SC2046
    unar -q -p password -o - -i "$testdata/$a" $(awk -F'\t' -v a="$a" '$1 == a {print $2}' <<<"$members") >/dev/null
  done
done
elapsed=$(awk -v a="$start" -v b="$(now)" 'BEGIN {print b - a}')

start=$(now)
for ((i = 0; i < passes; i++)); do
  for a in $archives; do unar -q -o - -i "$testdata/rarfile/rar202-comment-nopsw.rar" 0 >/dev/null; done
done
startup=$(awk -v a="$start" -v b="$(now)" 'BEGIN {print b - a}')

awk -v b="$bytes" -v p="$passes" -v e="$elapsed" -v s="$startup" 'BEGIN {
  printf "unar:   the same %d bytes x %d passes: %.3f s = %.1f MB/s (start-up taken off: %.3f s = %.1f MB/s)\n",
    b, p, e, b * p / e / 1e6, e - s, (e - s > 0 ? b * p / (e - s) / 1e6 : 0) }'
