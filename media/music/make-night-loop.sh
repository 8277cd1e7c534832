#!/usr/bin/env bash
# Makes the saver's music: a calm night-time loop of soft pad chords and sparse bell notes,
# synthesised with sox and encoded with oggenc. Usage: make-night-loop.sh OUTPUT.ogg
#
# Seamless loop: one period of the piece is laid down four times in a row and the reverb runs
# over the whole, so from the second period on the signal repeats exactly. Three of those
# periods are encoded in one go and one period of the encoder's packets is cut out of the
# middle (cut-ogg-loop.py): the packets repeat with the signal, so the wrap decodes exactly as
# the encoding runs on from its last frame, coding error included. No click and no gap.
set -euo pipefail
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rate=44100
period=$((4134 * 1024)) # frames in one loop (about 96 s): a whole number of long-block hops
chord_len=24   # seconds per chord
tone_len=31    # each chord rings on into the next one

# Chords of A minor: Am9, Fmaj7, Cmaj9, Em7 (frequencies in Hz).
chords=(
  "110.00 164.81 196.00 246.94 261.63"
  "87.31 130.81 164.81 220.00 261.63"
  "130.81 196.00 246.94 293.66 329.63"
  "82.41 123.47 146.83 196.00 246.94"
)
# Bell notes of the A minor pentatonic: time in the period (s), frequency (Hz), pan (L R weights).
bells=(
  "3 659.26 0.8 0.4" "9 523.25 0.4 0.8" "14 587.33 0.6 0.6" "27 440.00 0.8 0.4"
  "33 659.26 0.4 0.8" "40 783.99 0.6 0.6" "51 523.25 0.8 0.4" "57 440.00 0.4 0.8"
  "64 587.33 0.6 0.6" "75 659.26 0.8 0.4" "81 523.25 0.4 0.8" "88 392.00 0.6 0.6"
)

sx() { sox -V1 "$@"; }

# One period of pads: each chord tone as a left and a slightly detuned right voice.
pad_inputs=()
for i in "${!chords[@]}"; do
  n=0
  for f in ${chords[$i]}; do
    fr=$(awk -v f="$f" 'BEGIN { printf "%.3f", f * 1.003 }')
    sx -n -r $rate -c 1 "$work/l$i-$n.wav" synth $tone_len sine "$f" fade h 7 $tone_len 10 vol 0.16
    sx -n -r $rate -c 1 "$work/r$i-$n.wav" synth $tone_len sine "$fr" fade h 7 $tone_len 10 vol 0.16
    sx -M "$work/l$i-$n.wav" "$work/r$i-$n.wav" "$work/t$i-$n.wav" pad $((i * chord_len))
    pad_inputs+=(-v 1 "$work/t$i-$n.wav")
    n=$((n + 1))
  done
done
sx -m "${pad_inputs[@]}" "$work/pads.wav"

# One period of bells: a sine and its octave with a long logarithmic decay.
bell_inputs=()
for i in "${!bells[@]}"; do
  read -r at f left right <<<"${bells[$i]}"
  f2=$(awk -v f="$f" 'BEGIN { printf "%.2f", f * 2 }')
  sx -n -r $rate -c 1 "$work/b$i.wav" synth 6 sine "$f" sine "$f2" remix - fade l 0.02 6 5.9 vol 0.5
  sx "$work/b$i.wav" -c 2 "$work/bs$i.wav" remix 1v$left 1v$right pad "$at"
  bell_inputs+=(-v 1 "$work/bs$i.wav")
done
sx -m "${bell_inputs[@]}" "$work/bells.wav"

sx -m -v 1 "$work/pads.wav" -v 0.35 "$work/bells.wav" "$work/one.wav"

# Four periods laid end to end (each period's tail rings into the next one).
mix_inputs=()
for r in 0 1 2 3; do
  sx "$work/one.wav" "$work/p$r.wav" pad $((r * period))s
  mix_inputs+=(-v 1 "$work/p$r.wav")
done
sx -m "${mix_inputs[@]}" "$work/four.wav" lowpass 3000 reverb 70 50 100 60 20 gain -n -4
rm -f "$work"/p?.wav # the four long copies, no longer needed: less temporary space
# No dither: its noise would differ from one period to the next.
sx "$work/four.wav" -D -b 16 "$work/three.wav" trim ${period}s $((3 * period))s
oggenc -Q -q 4 -o "$work/three.ogg" "$work/three.wav"
python3 "$(dirname "$0")/cut-ogg-loop.py" "$work/three.ogg" "$out" $period $period >/dev/null
