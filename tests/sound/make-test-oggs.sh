#!/usr/bin/env bash
# Short Ogg Vorbis files for the audio core's tests. Usage: make-test-oggs.sh DIR
set -euo pipefail
dir=$1
mkdir -p "$dir"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sox -V1 -n -r 44100 -c 2 -b 16 "$tmp/stereo.wav" synth 0.5 sine 441 vol 0.5
sox -V1 -n -r 44100 -c 1 -b 16 "$tmp/mono.wav" synth 0.25 sine 882 vol 0.5
sox -V1 -n -r 22050 -c 2 -b 16 "$tmp/rate.wav" synth 0.25 sine 441 vol 0.5
oggenc -Q -q 6 -o "$dir/tone_stereo.ogg" "$tmp/stereo.wav"
oggenc -Q -q 6 -o "$dir/tone_mono.ogg" "$tmp/mono.wav"
oggenc -Q -q 6 -o "$dir/tone_22k.ogg" "$tmp/rate.wav"
