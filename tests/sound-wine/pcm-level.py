#!/usr/bin/env python3
"""Measures a 16-bit WAV written by the ALSA file device.

Usage: pcm-level.py FILE.wav SECONDS
Prints: the RMS (full scale 1.0) of the SECONDS that follow the first non-silent sample, and
the seconds of sound in the whole file (50 ms windows above a small level).
"""
import math
import struct
import sys
import wave

path, seconds = sys.argv[1], float(sys.argv[2])
with wave.open(path) as w:
    assert w.getsampwidth() == 2, "16-bit PCM expected"
    channels, rate = w.getnchannels(), w.getframerate()
    data = w.readframes(1 << 30)  # all that follows the header, whatever length it states
frames = len(data) // (2 * channels)
samples = struct.unpack("<%dh" % (frames * channels), data[: frames * channels * 2])

first = next((i for i, s in enumerate(samples) if s != 0), len(samples))
span = samples[first : first + int(seconds * rate) * channels]
rms = math.sqrt(sum(s * s for s in span) / len(span)) / 32768.0 if span else 0.0

window = int(0.05 * rate) * channels
loud = 0
for start in range(0, len(samples) - window + 1, window):
    part = samples[start : start + window]
    if math.sqrt(sum(s * s for s in part) / window) > 100:
        loud += 1
print("%.6f %.2f" % (rms, loud * 0.05))
