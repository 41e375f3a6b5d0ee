#!/usr/bin/env python3
"""How far two asset packs' pictures lie apart, as a player sees them.

    bench/pictures/compare.py --salon build/release/salon --before PACK_A --after PACK_B [--out DIR]

plays bench/pictures/route.txt (every screen and every tool step, a screenshot of each) in the
headless driver on both packs and prints, for each screenshot, the mean and the worst difference of
a channel (0-255) and the share of pixels that differ by more than 24 in a channel (what the
browser test tolerates), then the same over all of them. Both runs' screenshots stay in DIR
(before/, after/, and diff/: each difference times eight, to look at).
"""

import argparse
import os
import pathlib
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

ROUTE = pathlib.Path(__file__).with_name("route.txt")


def play(salon, pack, out):
    out.mkdir(parents=True, exist_ok=True)
    subprocess.run([os.path.abspath(salon), "--headless", "--assets", os.path.abspath(pack), "--script",
                    str(ROUTE.resolve())], cwd=out, check=True, stdout=subprocess.DEVNULL)
    return sorted(p.name for p in out.glob("*.png"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--salon", required=True)
    parser.add_argument("--before", required=True)
    parser.add_argument("--after", required=True)
    parser.add_argument("--out")
    args = parser.parse_args()
    out = pathlib.Path(args.out or tempfile.mkdtemp(prefix="salon-pictures-"))
    names = play(args.salon, args.before, out / "before")
    if play(args.salon, args.after, out / "after") != names or not names:
        sys.exit("the two runs took different screenshots")
    (out / "diff").mkdir(exist_ok=True)
    total_sum = total_px = total_far = 0
    worst = 0
    print(f"{'screenshot':32} {'mean':>7} {'worst':>6} {'>24':>8}")
    for name in names:
        a = Image.open(out / "before" / name).convert("RGB")
        b = Image.open(out / "after" / name).convert("RGB")
        diff = ImageChops.difference(a, b)
        channels = diff.tobytes()
        far = sum(1 for px in diff.getdata() if max(px) > 24)
        pixels = a.width * a.height
        shot_worst = max(channels)
        print(f"{name:32} {sum(channels) / len(channels):7.3f} {shot_worst:6d} {100 * far / pixels:7.3f}%")
        diff.point(lambda v: min(255, v * 8)).save(out / "diff" / name)
        total_sum += sum(channels)
        total_px += len(channels)
        total_far += far
        worst = max(worst, shot_worst)
    print(f"{'all ' + str(len(names)):32} {total_sum / total_px:7.3f} {worst:6d} "
          f"{100 * total_far / (total_px // 3):7.3f}%")
    print(f"screenshots in {out}")


if __name__ == "__main__":
    main()
