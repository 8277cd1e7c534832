#!/usr/bin/env bash
# Fuzzes every reader of outside bytes with libFuzzer, ASan and UBSan for a bounded time, all
# fuzzers side by side: the media archive reader (ArchiveExtractFile), the image readers with
# the texture path behind them, the vertex-shader assembler, the .ifl list parser, the .emd
# mesh reader and the .esa animation reader with the skinning behind it, and the scene's
# three binary files (camera tracks, map, roads).
#   scripts/fuzz.sh [SECONDS]   (default 60; e.g. 3600 for a longer hunt)
# Corpora grow in build/fuzz/corpus-* across runs. Exits non-zero on a crash, a leak or a hang;
# the input is left in build/fuzz/artifacts and the log in build/fuzz/<name>.log.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$repo/build/fuzz"
testdata="$repo/../shared/testdata/rar"

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVASTREL_FUZZ=ON -DVASTREL_SANITIZE=ON >/dev/null
cmake --build "$build" --target archive_fuzz archive-pack d3dx_image_fuzz d3dx_shader_fuzz \
  d3dx_fuzz_seeds ifl_fuzz emd_fuzz emd_fuzz_seeds esa_fuzz esa_fuzz_seeds \
  tracks_fuzz map_fuzz roads_fuzz scene_fuzz_seeds >/dev/null

for name in archive image shader ifl emd esa tracks map roads; do mkdir -p "$build/seeds-$name" "$build/corpus-$name"; done
mkdir -p "$build/artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Archive seeds: the real test archives, and one of our own with folders, a name over
# 259 bytes and an end block.
if [ -d "$testdata" ]; then
  find "$testdata" \( -name '*.rar' -o -name '*.r0[0-9]' \) | while read -r f; do
    cp "$f" "$build/seeds-archive/$(echo "${f#$testdata/}" | tr '/' '_')"
  done
fi
mkdir -p "$work/in/Data/Sub"
printf 'tracks\r\n' >"$work/in/Data/Cam_Tracks.evd"
head -c 3000 /dev/zero | tr '\0' 'x' >"$work/in/Data/Sub/x.bin"
part=$(printf 'n%.0s' $(seq 1 100))
long="$part/$part/$part.txt"
mkdir -p "$work/in/$part/$part"
printf 'long' >"$work/in/$long"
"$build/bin/archive-pack" --end-block "$build/seeds-archive/packed.rar" "$work/in" \
  Data/Cam_Tracks.evd Data/Sub/x.bin "$long"
# Image and shader seeds are made by the test images' generator; .ifl seeds are the test lists.
"$build/bin/d3dx_fuzz_seeds" "$build/seeds-image" "$build/seeds-shader"
cp "$repo"/tests/render-wine/media/*.ifl "$build/seeds-ifl/"
# .emd seeds are the test meshes' shapes, written by the tests' mesh writer.
"$build/bin/emd_fuzz_seeds" "$build/seeds-emd"
# .esa seeds are animations for the fuzz target's two-bone quad.
"$build/bin/esa_fuzz_seeds" "$build/seeds-esa"
# Scene file seeds are the tests' sample tracks, map and roads.
"$build/bin/scene_fuzz_seeds" "$build/seeds-tracks" "$build/seeds-map" "$build/seeds-roads"

start_fuzzer() { # name binary max_len
  "$build/bin/$2" "$build/corpus-$1" "$build/seeds-$1" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len="$3" -print_final_stats=1 -artifact_prefix="$build/artifacts/$1-" \
    2>"$build/$1.log" &
  pids+=("$!")
  names+=("$1")
}
pids=() names=()
echo "fuzz: ${seconds}s of libFuzzer over the archive reader, images, shaders, .ifl lists, .emd meshes, .esa animations and the scene's files"
start_fuzzer archive archive_fuzz 32768
start_fuzzer image d3dx_image_fuzz 65536
start_fuzzer shader d3dx_shader_fuzz 4096
start_fuzzer ifl ifl_fuzz 4096
start_fuzzer emd emd_fuzz 16384
start_fuzzer esa esa_fuzz 16384
start_fuzzer tracks tracks_fuzz 16384
start_fuzzer map map_fuzz 32768
start_fuzzer roads roads_fuzz 16384

status=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -E '^stat::number_of_executed_units' "$build/$name.log" | awk '{print $2}')
    echo "fuzz: $name: ${runs:-?} runs, no crash, leak or hang"
  else
    tail -n 60 "$build/$name.log" >&2
    echo "fuzz: $name FAILED (see $build/$name.log and $build/artifacts)" >&2
    status=1
  fi
done
exit $status
