#!/usr/bin/env python3
"""The scene benchmark's figures from the saver's seconds ("fps=F skipped=NAME" lines).

A pass's reading is one second without it set against the two seconds with every pass around
it: their mean frame time minus its frame time. One second on a shared machine is noisier than
a cheap pass, so each cost is given with its spread over many readings.

  bench-scene-costs.py settled SAVER_OUT MIN_READINGS
      exit 0 once every pass has MIN_READINGS readings and a settled cost: its mean ± 2 SE
      leaves out zero, or is narrower than SETTLED_WIDTH_MS either side
  bench-scene-costs.py report SAVER_OUT LOOP_FPS SAVER_FIRST_MS BARE_FIRST_MS BARE_COLD_MS
      prints the figures
"""
import math
import re
import statistics
import sys

PASSES = ["reflection", "map", "water", "spray", "roads", "fade"]
ROUND_SECONDS = 2 * len(PASSES)  # each pass left out once, between seconds with every pass
SETTLED_WIDTH_MS = 0.5
LINE = re.compile(r"^fps=([0-9.]+) skipped=(\S+)")


def seconds(path):
    """(fps, skipped) of each second after the first round, which still holds the start-up."""
    with open(path, encoding="latin-1") as out:
        found = [LINE.match(line.strip()) for line in out]
    readings = [(float(m.group(1)), m.group(2)) for m in found if m and float(m.group(1)) > 0]
    return readings[ROUND_SECONDS:]


def pass_readings(secs):
    costs = {name: [] for name in PASSES}
    for before, (fps, name), after in zip(secs, secs[1:], secs[2:]):
        if name in costs and before[1] == "none" and after[1] == "none":
            with_every_pass = (1000 / before[0] + 1000 / after[0]) / 2
            costs[name].append(with_every_pass - 1000 / fps)
    return costs


def spread(values):
    """median, first and third quartiles, mean and its standard error."""
    q1, median, q3 = statistics.quantiles(values, n=4, method="inclusive")
    se = statistics.stdev(values) / math.sqrt(len(values))
    return median, q1, q3, statistics.fmean(values), se


def within_noise(mean, se):
    return mean - 2 * se <= 0 <= mean + 2 * se


def settled(path, min_readings):
    for values in pass_readings(seconds(path)).values():
        if len(values) < min_readings:
            return False
        _, _, _, mean, se = spread(values)
        if within_noise(mean, se) and 2 * se > SETTLED_WIDTH_MS:
            return False
    return True


def report(path, loop_fps, saver_first, bare_first, bare_cold):
    secs = seconds(path)
    print(f"start to first frame (ms since the process was created): saver {saver_first}, "
          f"bare Direct3D 8 program {bare_first} (its first start in this prefix: {bare_cold})")
    full = [fps for fps, name in secs if name == "none"]
    if not full:
        print("no seconds with every pass")
        return
    frame_ms = statistics.fmean(1000 / fps for fps in full)
    loop = float(loop_fps or 0)
    print(f"scene 1024x768: {1000 / frame_ms:.1f} fps ({frame_ms:.2f} ms a frame) over {len(full)} s "
          f"with every pass; bare clear+present loop 1024x768: {loop_fps or 'none'} fps")
    if loop > 0:
        print(f"ratio scene/bare = {1000 / frame_ms / loop:.3f} (goal 0.25 or more)")
    print(f"pass costs, ms a frame, over {len(secs) // ROUND_SECONDS} rounds; a reading is a second without "
          "the pass against the two with every pass around it; within noise: mean ± 2 SE holds 0")
    print(f"  {'pass':<10} {'median':>7} {'interquartile':>17} {'mean ± 2 SE':>15} {'readings':>8}")
    for name, values in pass_readings(secs).items():
        if len(values) < 2:
            print(f"  {name:<10} {len(values)} reading(s): no spread")
            continue
        median, q1, q3, mean, se = spread(values)
        note = "  within noise" if within_noise(mean, se) else ""
        print(f"  {name:<10} {median:7.2f} {q1:7.2f} .. {q3:6.2f} {mean:7.2f} ± {2 * se:5.2f} {len(values):8d}{note}")


def main(argv):
    if len(argv) == 4 and argv[1] == "settled":
        return 0 if settled(argv[2], int(argv[3])) else 1
    if len(argv) == 7 and argv[1] == "report":
        report(*argv[2:])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
