#!/usr/bin/env bash
# Fuzzes the media archive reader (ArchiveExtractFile) with libFuzzer, ASan and UBSan for a
# bounded time: scripts/fuzz-archive.sh [seconds] (default 60). For a longer hunt pass more
# seconds, e.g. scripts/fuzz-archive.sh 3600; the corpus in build/fuzz/corpus grows across
# runs. Seeds: the real test archives and small archives made by our packer. Exits non-zero
# on a crash, a leak or a hang (the input is left in build/fuzz/artifacts).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$repo/build/fuzz"
testdata="$repo/../shared/testdata/rar"

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVASTREL_FUZZ=ON -DVASTREL_SANITIZE=ON >/dev/null
cmake --build "$build" --target archive_fuzz archive-pack >/dev/null

corpus="$build/corpus"
seeds="$build/seeds"
mkdir -p "$corpus" "$seeds" "$build/artifacts"
if [ -d "$testdata" ]; then
  find "$testdata" -name '*.rar' -o -name '*.r0[0-9]' | while read -r f; do
    cp "$f" "$seeds/$(echo "${f#$testdata/}" | tr '/' '_')"
  done
fi
# An archive of our own: folders, a name over 259 bytes, an end block.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in/Data/Sub"
printf 'tracks\r\n' >"$work/in/Data/Cam_Tracks.evd"
head -c 3000 /dev/zero | tr '\0' 'x' >"$work/in/Data/Sub/x.bin"
part=$(printf 'n%.0s' $(seq 1 100))
long="$part/$part/$part.txt"
mkdir -p "$work/in/$part/$part"
printf 'long' >"$work/in/$long"
"$build/bin/archive-pack" --end-block "$seeds/packed.rar" "$work/in" Data/Cam_Tracks.evd Data/Sub/x.bin "$long"

echo "fuzz-archive: ${seconds}s of libFuzzer over ArchiveExtractFile"
"$build/bin/archive_fuzz" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=32768 -print_final_stats=1 -artifact_prefix="$build/artifacts/" 2>"$build/fuzz.log" || {
  tail -n 60 "$build/fuzz.log" >&2
  echo "fuzz-archive: FAILED (see $build/fuzz.log and $build/artifacts)" >&2
  exit 1
}
grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/fuzz.log" || true
echo "fuzz-archive: no crash, leak or hang in ${seconds}s"
