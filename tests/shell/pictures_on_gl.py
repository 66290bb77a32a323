#!/usr/bin/python3
"""Every screen and dialog tools/screens.py shoots, drawn by SDL's GL renderer (Mesa's, in a window
without a display, through EGL) as by SDL's software renderer headless: the real program plays the
same touches with the same fixed frame step in both, and the two pictures are compared in blocks of
16 x 16 pixels. GL smooths scaled pictures where the software renderer takes the nearest texel, and
its edges fall a little otherwise: a block's mean colour moves by as much as 18 levels on fine detail,
by how much on each screen is measured (the runs repeat to the tenth of a level). Each screen is held
a small margin above its own measure, so texels from the wrong place of a sheet, noise or torn edges
show even where another screen's detail would cover them. The gift-box dialog's coins, which came
out as noise once, are held closer still.

  tests/shell/pictures_on_gl.py --build BUILD [--only NAME,...] [--jobs 2] [--keep DIR]

Exits 0 when every picture agrees, 1 when one does not (the pairs are left in --keep, by default
BUILD/pictures-on-gl), 77 when there is no GL here, which CI=true makes a failure.
"""
from __future__ import annotations

import argparse
import concurrent.futures
import os
import shutil
import sys
import tempfile

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import screens as shots  # noqa: E402

SIZE = "540x960"
BLOCK = 16
# The largest difference in levels between the renderers of a block's mean colour on any channel,
# measured on each screen (Mesa 22.3.6's llvmpipe), and the margin a screen may go above its own.
MEASURED = {
    "splash": 0.8, "welcome": 5.4, "menu": 10.5, "settings": 6.5, "language": 7.1, "new-game-question": 7.2,
    "store": 7.9, "spin": 11.9, "mystery-lock": 12.2, "menu-mystery-ready": 10.5, "mystery-box": 14.3,
    "mystery-box-opened": 11.0, "history": 9.1, "challenge": 5.3, "guide-history": 6.3, "guide-spin": 17.9,
    "play": 9.2, "pause": 5.8, "prop-hint": 10.5, "buy-props": 8.9, "prop-unlock": 8.4, "stage-points": 12.5,
    "stage-clear-badge": 9.2, "stage-clear-corner": 9.2, "stage-end-bonus": 9.2, "stage-clear": 9.2,
    "game-over-free": 8.0, "game-over-gold": 7.9, "pick-gift-box": 5.1, "open-gift-box": 6.8,
    "guide-gift-box": 10.3,
}
MARGIN = 3
SKIPPED = 77
# Their cool-down is counted on the wall clock, so the two runs may show different seconds; the
# dialogs themselves are shot without it.
LEFT_OUT = {"store-cooldown", "spin-cooldown"}

# Places (centre x, y in pixels of 540 x 960) drawn from the far end of a large sheet, whose mean
# colour must stay within a few levels, and whose pixels within some more on average (smoothing
# moves edge pixels): the gift-box dialog's coins beside the reward, on the last box, on both buttons.
CLOSE = {"open-gift-box": {"reward coin": (254, 369), "last box's coin": (409, 571),
                           "gold button's coin": (138, 762), "video button's coin": (379, 762)}}
CLOSE_HALF_SIDE = 13
CLOSE_MEAN = 4
CLOSE_PIXELS = 12


def pixels(path):
    with Image.open(path) as picture:
        return np.asarray(picture.convert("RGB"), dtype=np.float64)


def block_means(picture):
    rows, columns = picture.shape[0] // BLOCK, picture.shape[1] // BLOCK
    whole = picture[:rows * BLOCK, :columns * BLOCK]
    return whole.reshape(rows, BLOCK, columns, BLOCK, 3).mean(axis=(1, 3))


def blocks_off(software, gl, tolerance):
    """How many blocks differ by more than the tolerance, and the largest difference in levels."""
    difference = np.abs(block_means(software) - block_means(gl)).max(axis=2)
    return int((difference > tolerance).sum()), float(difference.max())


def places_off(software, gl, places):
    """The places whose mean colour or average pixel differs by more than allowed, with both figures."""
    off = []
    for name, (x, y) in places.items():
        area = np.s_[y - CLOSE_HALF_SIDE:y + CLOSE_HALF_SIDE, x - CLOSE_HALF_SIDE:x + CLOSE_HALF_SIDE]
        difference = software[area] - gl[area]
        mean, per_pixel = np.abs(difference.mean(axis=(0, 1))).max(), np.abs(difference).mean()
        if mean > CLOSE_MEAN or per_pixel > CLOSE_PIXELS:
            off.append(f"{name} (mean colour {mean:.1f} levels off, pixels {per_pixel:.1f} on average)")
    return off


def has_gl(build, work):
    """Whether the program's window is drawn by SDL's GL renderer here (SDL falls back on its
    software renderer in a window without a GL)."""
    folder = tempfile.mkdtemp(dir=work)
    try:
        output = shots.run_program(build, folder, 0.1, more=["--stats"], drawing=shots.ON_GL)
    except RuntimeError as error:
        output = str(error)
    if "renderer opengl" in output:
        return True
    print(f"pictures_on_gl: no GL renderer here:\n{output}", file=sys.stderr)
    return False


def compare(build, work, base, screen, keep):
    """What differs between the screen drawn by both renderers; empty when nothing does."""
    folder = os.path.join(keep, screen.name)
    os.makedirs(folder, exist_ok=True)
    software_path, gl_path = os.path.join(folder, "software.png"), os.path.join(folder, "gl.png")
    shots.shoot(build, work, base, screen, SIZE, 1, software_path)
    shots.shoot(build, work, base, screen, SIZE, 1, gl_path, shots.ON_GL)
    software, gl = pixels(software_path), pixels(gl_path)
    if software.shape != gl.shape:
        return [f"pictures of {software.shape} and {gl.shape} pixels"]
    if screen.name not in MEASURED:
        largest = blocks_off(software, gl, 0)[1]
        return [f"the screen has no measure: its largest difference is {largest:.1f} levels (see MEASURED)"]
    tolerance = MEASURED[screen.name] + MARGIN
    off, largest = blocks_off(software, gl, tolerance)
    print(f"pictures_on_gl: {screen.name}: {off} blocks off by more than {tolerance:.1f} levels"
          f" (the largest difference {largest:.1f})", flush=True)
    differences = [f"{off} blocks off"] if off else []
    differences += places_off(software, gl, CLOSE.get(screen.name, {}))
    if not differences:
        shutil.rmtree(folder, ignore_errors=True)
    return differences


def main(argv=None) -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", required=True)
    ap.add_argument("--only", help="comma-separated screen names")
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--keep", help="where differing pictures are left (default BUILD/pictures-on-gl)")
    args = ap.parse_args(argv)
    build = os.path.abspath(args.build)
    keep = os.path.abspath(args.keep or os.path.join(build, "pictures-on-gl"))
    shutil.rmtree(keep, ignore_errors=True)
    work = tempfile.mkdtemp(prefix="kelvor-gl-")
    try:
        if not has_gl(build, work):
            return 1 if os.environ.get("CI") == "true" else SKIPPED
        base = shots.base_save(build, work)
        only = args.only.split(",") if args.only else None
        chosen = [s for s in shots.screens() if s.name not in LEFT_OUT and (not only or s.name in only)]
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            jobs = {s.name: pool.submit(compare, build, work, base, s, keep) for s in chosen}
        failed = []
        for name, job in jobs.items():
            try:
                differences = job.result()
            except RuntimeError as error:
                differences = [str(error)]
            if differences:
                failed.append(name)
                print(f"pictures_on_gl: {name} differs: {'; '.join(differences)}", file=sys.stderr)
        print(f"pictures_on_gl: {len(jobs) - len(failed)} of {len(jobs)} pictures agree"
              + (f"; the others are in {keep}" if failed else ""))
        return 1 if failed else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
