#!/usr/bin/env python3
"""Draws the two dialog pictures as 24-bit BMPs: the configuration dialog's night town
(190x144) and the About box's small square of the same town (70x70). Uses the town of
make_frame_pictures.py. Run once; the outputs are committed beside this script."""
import sys
from pathlib import Path

from make_frame_pictures import bmp_24, draw_town


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent
    (folder / "config.bmp").write_bytes(bmp_24(draw_town(190, 144, seed=434)))
    (folder / "about.bmp").write_bytes(bmp_24(draw_town(70, 70, seed=437)))


if __name__ == "__main__":
    main()
