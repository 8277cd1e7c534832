#!/usr/bin/env python3
"""Checks screenshots (binary PPM) of the town saver full screen by their pixels.

  check_town.py still SHOT.ppm      the night sky at the top, lit windows, the clock overlay
  check_town.py lights A.ppm B.ppm  car lights in both pictures, not all in the same places

Exit 0 when every check holds; each failing check is printed.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "frame-hud-wine"))
from check_screen import Shot  # noqa: E402  (the frame's PPM reader)

# The scene's overlay layout, fractions of the viewport: clock left, top and glyph height.
CLOCK_L, CLOCK_T, GLYPH_H = 0.69, 0.92, 0.06375
STEP = 2  # every other pixel in each direction: enough for areas, four times faster


def pixels(shot, x0, y0, x1, y1):
    for y in range(max(0, y0), min(shot.height, y1), STEP):
        for x in range(max(0, x0), min(shot.width, x1), STEP):
            yield x, y, shot.rgb(x, y)


def lit_window(r, g, b):
    return r > 180 and g > 120 and b < 170 and r > b + 40


def car_light(r, g, b):
    # The deep red glow round the tail lights: far more saturated than red roofs or bricks,
    # and wider than the pale cores, so a light far down the street still shows.
    return r > 120 and 4 * g < r and 4 * b < r


def still(shot):
    failures = []
    w, h = shot.width, shot.height
    sky = [rgb for _, _, rgb in pixels(shot, 0, 0, w, h // 12)]
    mean = [sum(c[i] for c in sky) / len(sky) for i in range(3)]
    if not (5 < sum(mean) / 3 < 140 and mean[2] >= mean[1]):
        failures.append("the top of the picture is no night sky: mean %s" % [round(m) for m in mean])
    windows = sum(1 for _, _, rgb in pixels(shot, 0, 0, w, int(h * CLOCK_T)) if lit_window(*rgb))
    share = windows * STEP * STEP / (w * h)
    if share < 0.003:
        failures.append("too few lit windows: %.4f of the picture" % share)
    clock = sum(1 for _, _, (r, g, b) in pixels(shot, int(w * CLOCK_L), int(h * CLOCK_T), w,
                                                int(h * (CLOCK_T + GLYPH_H))) if min(r, g, b) > 200)
    if clock < 60:
        failures.append("no clock glyphs in the overlay's corner (%d bright samples)" % clock)
    return failures


def lights(a, b):
    w, h = a.width, a.height
    seen_a = {(x, y) for x, y, rgb in pixels(a, 0, h // 3, w, int(h * CLOCK_T)) if car_light(*rgb)}
    seen_b = {(x, y) for x, y, rgb in pixels(b, 0, h // 3, w, int(h * CLOCK_T)) if car_light(*rgb)}
    if len(seen_a) < 12 or len(seen_b) < 12:
        return ["too few car lights: %d and %d samples" % (len(seen_a), len(seen_b))]
    moved = len(seen_a ^ seen_b)
    if moved < 10:
        return ["the car lights stand still: %d samples changed" % moved]
    return []


def main(argv):
    if len(argv) == 3 and argv[1] == "still":
        failures = still(Shot(argv[2]))
    elif len(argv) == 4 and argv[1] == "lights":
        failures = lights(Shot(argv[2]), Shot(argv[3]))
    else:
        print(__doc__)
        return 2
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
