#!/usr/bin/env python3
"""Pictures of the running town, downscaled to small binary PPMs (P6) by the caller.

Usage:
  scene_frames.py blend FRAME...   frames in time order: passes when some frame lies between
                                   an earlier and a later one that differ clearly, as a blend
                                   a x earlier + (1 - a) x later with a well inside (0, 1)
                                   and little left over, and no single step between the two
                                   carries the change: a cross-fade caught mid-way
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench"))
from ppm import read_ppm  # noqa: E402

MIN_CHANGE = 25.0       # RMS difference (0-255) of the two ends of a cut
ALPHA_RANGE = (0.15, 0.85)
MAX_RESIDUAL = 0.10     # of the ends' difference; measured: a fade 0.01 to 0.08, a hard cut amid motion 0.13 and more
MAX_STEP = 0.75         # of the ends' difference: no single step between them carries the change
MAX_SPAN = 20           # distinct pictures from one end to the other


def rms(a, b):
    return math.sqrt(sum((x - y) ** 2 for x, y in zip(a, b)) / len(a))


def blend_fit(first, middle, last):
    """Least-squares a for middle = a x first + (1 - a) x last, and the RMS residual."""
    d = [f - l for f, l in zip(first, last)]
    m = [x - l for x, l in zip(middle, last)]
    dd = sum(x * x for x in d)
    a = sum(x * y for x, y in zip(d, m)) / dd if dd else 0.0
    residual = math.sqrt(sum((y - a * x) ** 2 for x, y in zip(d, m)) / len(d))
    return a, residual


def blend(paths):
    frames = []
    for path in paths:  # a picture taken again before the next frame was presented adds nothing
        frame = list(read_ppm(path)[2])
        if not frames or frame != frames[-1]:
            frames.append(frame)
    steps = [rms(frames[n], frames[n + 1]) for n in range(len(frames) - 1)]
    best = None
    for i in range(len(frames)):
        for k in range(i + 2, min(len(frames), i + MAX_SPAN + 1)):
            change = rms(frames[i], frames[k])
            if change < MIN_CHANGE or max(steps[i:k]) > MAX_STEP * change:
                continue
            for j in range(i + 1, k):
                a, residual = blend_fit(frames[i], frames[j], frames[k])
                ratio = residual / change
                if ALPHA_RANGE[0] <= a <= ALPHA_RANGE[1] and (best is None or ratio < best[0]):
                    best = (ratio, i, j, k, a, change)
    if best is None:
        print("no frame between two clearly different ones")
        return 1
    return report(best, 0 if best[0] <= MAX_RESIDUAL else 1)


def report(best, verdict):
    ratio, i, j, k, a, change = best
    print("frame %d = %.2f x frame %d + %.2f x frame %d, residual %.2f of their difference %.1f"
          % (j, a, i, 1 - a, k, ratio, change))
    return verdict


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[1] != "blend":
        print(__doc__)
        sys.exit(2)
    sys.exit(blend(sys.argv[2:]))
