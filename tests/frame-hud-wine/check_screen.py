#!/usr/bin/env python3
"""Checks a screenshot (binary PPM) of the base saver by its pixels.

  check_screen.py SHOT.ppm fullscreen W H CLOCK24 SHOWFPS [FPS_DIGITS]
      the whole W x H screen is the saver: blue outside the overlay, glyph pixels in
      the clock's rectangle (CLOCK24 1 or 0; none there with "off") and, with SHOWFPS 1,
      in the FPS rectangle (0 there otherwise); with FPS_DIGITS, at least that many
      leading FPS slots hold a glyph.
  check_screen.py SHOT.ppm window W H
      a blue area of exactly W x H pixels (the test window's client area) with the
      clock in its lower right, and nothing blue outside it.
  check_screen.py SHOT.ppm loading W H
      the full-screen loading screen: the night picture over the whole screen (its moon
      where the stretched picture puts it) and the label in the 256x128 bottom-right corner.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench"))
from ppm import read_ppm  # noqa: E402

# Base overlay layout, fractions of the viewport.
GLYPH_H, GLYPH_W, ADVANCE, CLOCK_L, CLOCK_T, FPS_L, FPS_T = 0.048, 0.037, 1.0, 0.7, 0.92, 0.01, 0.01
OUTLINE = 1.07


class Shot:
    def __init__(self, path):
        self.width, self.height, self.pixels = read_ppm(path)

    def rgb(self, x, y):
        i = (y * self.width + x) * 3
        return self.pixels[i], self.pixels[i + 1], self.pixels[i + 2]

    def blue(self, x, y):
        r, g, b = self.rgb(x, y)
        return r < 40 and g < 40 and b > 200

    def glyph(self, x, y):
        r, g, b = self.rgb(x, y)
        return r > 180 and g > 180 and b > 180

    def count(self, test, x0, y0, x1, y1):
        return sum(1 for y in range(max(0, y0), min(self.height, y1))
                   for x in range(max(0, x0), min(self.width, x1)) if test(x, y))


def clock_box(left, top, w, h, clock24):
    slots = 8 if clock24 else 10
    start = CLOCK_L if clock24 else CLOCK_L - 2 * GLYPH_W * ADVANCE
    x0 = left + int(start * w)
    x1 = left + int((start + (slots - 1) * GLYPH_W * ADVANCE + GLYPH_W * OUTLINE) * w) + 2
    y0 = top + int(CLOCK_T * h)
    y1 = top + int((CLOCK_T + GLYPH_H * OUTLINE) * h) + 2
    return x0, y0, x1, y1


def fps_box(left, top, w, h):
    x0, y0 = left + int(FPS_L * w), top + int(FPS_T * h)
    return x0, y0, x0 + int(4 * GLYPH_W * OUTLINE * w) + 2, y0 + int(GLYPH_H * OUTLINE * h) + 2


def fps_slots_drawn(shot, w, h):
    """Leading FPS slots that hold glyph pixels (each slot's own glyph quad, no outline)."""
    drawn = 0
    for slot in range(4):
        x0 = int((FPS_L + slot * GLYPH_W * ADVANCE) * w)
        y0 = int(FPS_T * h)
        if shot.count(shot.glyph, x0, y0, x0 + int(GLYPH_W * w), y0 + int(GLYPH_H * h) + 1) < 10:
            break
        drawn += 1
    return drawn


def inside(box, x, y):
    return box[0] <= x < box[2] and box[1] <= y < box[3]


def check(condition, message, failures):
    print(("ok    " if condition else "FAIL  ") + message)
    if not condition:
        failures.append(message)


def check_fullscreen(shot, w, h, clock, show_fps, fps_digits):
    failures = []
    check((shot.width, shot.height) == (w, h), f"screen is {shot.width}x{shot.height}, expected {w}x{h}", failures)
    show_time = clock != "off"
    clock = clock_box(0, 0, w, h, clock == "1")  # with "off", the 12-hour box: it holds the 24-hour one
    fps = fps_box(0, 0, w, h)
    glyphs = shot.count(shot.glyph, *clock)
    if show_time:
        check(glyphs > 150, f"{glyphs} glyph pixels in the clock rectangle {clock}", failures)
    else:
        check(glyphs == 0, f"no clock glyphs ({glyphs})", failures)
    fps_glyphs = shot.count(shot.glyph, *fps)
    if show_fps:
        check(fps_glyphs > 20, f"{fps_glyphs} glyph pixels in the FPS rectangle {fps}", failures)
        drawn = fps_slots_drawn(shot, w, h)
        check(drawn >= fps_digits, f"{drawn} FPS digits drawn, at least {fps_digits} expected", failures)
    else:
        check(fps_glyphs == 0, f"no FPS glyphs ({fps_glyphs})", failures)
    samples = [(x, y) for y in range(0, h, 7) for x in range(0, w, 7)
               if not inside(clock, x, y) and not inside(fps, x, y)]
    blue = sum(1 for x, y in samples if shot.blue(x, y))
    check(blue == len(samples), f"{blue} of {len(samples)} samples outside the overlay are blue", failures)
    return failures


def check_window(shot, w, h):
    failures = []
    blue = [(x, y) for y in range(0, shot.height, 2) for x in range(0, shot.width, 2) if shot.blue(x, y)]
    check(len(blue) > 0, "the window shows blue", failures)
    if not blue:
        return failures
    x0 = min(x for x, _ in blue)
    y0 = min(y for _, y in blue)
    # Exact edges: walk from the sampled corner to the last blue pixel of the row and column.
    while x0 > 0 and shot.blue(x0 - 1, y0):
        x0 -= 1
    while y0 > 0 and shot.blue(x0, y0 - 1):
        y0 -= 1
    x1, y1 = x0, y0
    while x1 + 1 < shot.width and shot.blue(x1 + 1, y0):
        x1 += 1
    while y1 + 1 < shot.height and shot.blue(x0, y1 + 1):
        y1 += 1
    check((x1 - x0 + 1, y1 - y0 + 1) == (w, h), f"blue client area {x1 - x0 + 1}x{y1 - y0 + 1} at ({x0},{y0})",
          failures)
    outside = sum(1 for x, y in blue if not (x0 <= x <= x1 and y0 <= y <= y1))
    check(outside == 0, f"{outside} blue samples outside the window", failures)
    check(shot.width > w + 50, "the screen is larger than the window (not full screen)", failures)
    clock = clock_box(x0, y0, w, h, False)
    glyphs = shot.count(shot.glyph, *clock)
    check(glyphs > 60, f"{glyphs} glyph pixels in the window's clock rectangle {clock}", failures)
    return failures


def check_loading(shot, w, h):
    failures = []
    check((shot.width, shot.height) == (w, h), f"screen is {shot.width}x{shot.height}, expected {w}x{h}", failures)
    # The 512x512 picture's moon is centred at (392, 92).
    mx, my = int(392 / 512 * w), int(92 / 512 * h)
    r, g, b = shot.rgb(mx, my)
    check(r > 180 and g > 180 and b > 120, f"the moon at ({mx},{my}) is bright: {(r, g, b)}", failures)
    r, g, b = shot.rgb(w // 4, 8)
    check(r < 60 and g < 60 and b < 90 and not shot.blue(w // 4, 8), f"the night sky at the top: {(r, g, b)}",
          failures)
    label = (w - 256, h - 128, w, h)
    letters = shot.count(lambda x, y: shot.glyph(x, y) and shot.rgb(x, y)[2] > 220, *label)
    check(letters > 200, f"{letters} letter pixels of the label in the corner {label}", failures)
    above = shot.count(lambda x, y: shot.glyph(x, y) and shot.rgb(x, y)[2] > 220, w - 256, h - 256, w, h - 128)
    check(above < letters // 4, f"the label stays in its corner ({above} similar pixels above it)", failures)
    return failures


def main(argv):
    shot = Shot(argv[1])
    if argv[2] == "fullscreen":
        fps_digits = int(argv[7]) if len(argv) > 7 else 0
        failures = check_fullscreen(shot, int(argv[3]), int(argv[4]), argv[5], argv[6] == "1", fps_digits)
    elif argv[2] == "loading":
        failures = check_loading(shot, int(argv[3]), int(argv[4]))
    else:
        failures = check_window(shot, int(argv[3]), int(argv[4]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
