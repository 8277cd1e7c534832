#!/usr/bin/env python3
"""Draws the frame's two pictures: the preview bitmap (a small night town over water,
155x115, 24-bit BMP) and the program's icon (a lit tower under a moon, 32x32 and 16x16,
32-bit ICO). Run once; the outputs are committed beside this script."""
import random
import struct
import sys
from pathlib import Path


def sky(y, height):
    t = y / height
    return (int(10 + 30 * t), int(12 + 28 * t), int(40 + 60 * t))


def draw_town(width, height, seed):
    """Rows of (r, g, b) tuples, top row first."""
    rng = random.Random(seed)
    horizon = int(height * 0.72)
    pixels = [[sky(y, horizon) for _ in range(width)] for y in range(height)]
    for _ in range(width * height // 180):  # stars
        x, y = rng.randrange(width), rng.randrange(horizon // 2)
        pixels[y][x] = (200, 200, 220)
    cx, cy, r = int(width * 0.8), int(height * 0.18), max(2, height // 12)
    for y in range(height):  # moon
        for x in range(width):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                pixels[y][x] = (235, 230, 190)
    x = 0
    while x < width:  # buildings with lit windows
        w = rng.randrange(max(3, width // 14), max(5, width // 6))
        top = horizon - rng.randrange(horizon // 5, int(horizon * 0.8))
        for yy in range(top, horizon):
            for xx in range(x, min(width, x + w)):
                lit = (xx - x) % 3 == 1 and (yy - top) % 4 == 2 and rng.random() < 0.45
                pixels[yy][xx] = (250, 210, 110) if lit else (14, 14, 24)
        x += w + rng.randrange(0, 3)
    for y in range(horizon, height):  # water: the town mirrored and darkened
        src = 2 * horizon - y - 1
        for xx in range(width):
            rr, gg, bb = pixels[max(0, src)][xx]
            ripple = 0.55 if (y + xx // 5) % 3 else 0.4
            pixels[y][xx] = (int(rr * ripple), int(gg * ripple), int(bb * ripple) + 12)
    return pixels


def bmp_24(pixels):
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        body += line + bytes(stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(body), 0, 0, 14 + len(info))
    return header + info + body


def icon_image(size):
    pixels = draw_town(size, size, seed=size)
    body = bytearray()
    for row in reversed(pixels):
        for r, g, b in row:
            body += bytes((b, g, r, 255))
    mask_stride = ((size + 31) // 32) * 4
    body += bytes(mask_stride * size)  # every pixel opaque
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(body), 0, 0, 0, 0)
    return info + body


def ico(sizes):
    images = [icon_image(s) for s in sizes]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    return bytes(out)


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent
    (folder / "preview.bmp").write_bytes(bmp_24(draw_town(155, 115, seed=432)))
    (folder / "saver.ico").write_bytes(ico([32, 16]))


if __name__ == "__main__":
    main()
