#!/usr/bin/python3
"""Shoots every screen of the game, headless, and gathers the shots on contact sheets.

The real program plays scripted touches from saved games made for each screen: every screen at
several frame sizes in English, and every screen in each language at 540 x 960.

  tools/screens.py --build BUILD [--out BUILD/screens] [--only NAME,...] [--jobs 4]

Writes <out>/<size>/<language>/<screen>.png and the sheets <out>/sheet-<size>.png (English) and
<out>/sheet-languages.png. The first run of the program makes a save file; each screen starts from a
copy of it changed as that screen needs (gold, records, a board with one group left ...).
"""
from __future__ import annotations

import argparse
import base64
import concurrent.futures
import copy
import json
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "quoveras", "tools"))
import userdata_file  # noqa: E402

SAVE_KEY = "kelvor-screens"
ARCHIVE_KEY = userdata_file.ARCHIVE_KEY
SIZES = ["540x960", "360x640", "768x1024", "1280x720"]
# language code of the game -> the desktop locale that goes with it
LANGUAGES = {1: "en", 2: "zh_CN", 3: "zh_TW", 4: "ru", 5: "vi", 6: "th", 7: "pt", 8: "de", 9: "id"}
LABEL_FONT = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"

DESIGN_W = 480.0
ART = 1.6  # art pixels per design unit


def design_height(w, h):
    """The design height the game lays out in for a frame. The game is portrait: it reads a landscape
    frame upright, and shows that design in it with bars at the sides."""
    w, h = min(w, h), max(w, h)
    ratio = w / h
    if abs(ratio - 0.6) <= abs(ratio - 0.5):
        return min(max(DESIGN_W * h / w, 800.0), 873.0)
    return min(max(DESIGN_W * h / w, 874.0), 1040.0)


def banner_pixels(window_w):
    """The test banner's height: the simulated ad's adaptive size for the window's width."""
    return min(max(round(window_w * 50 / 320), 50), 90)


class Frame:
    """Maps design units (y up from the bottom) to window pixels (y down), as the show-all policy does."""

    def __init__(self, size: str):
        self.w, self.h = map(int, size.split("x"))
        self.H = design_height(self.w, self.h)
        self.scale = min(self.w / DESIGN_W, self.h / self.H)
        self.ox = (self.w - DESIGN_W * self.scale) / 2
        self.oy = (self.h - self.H * self.scale) / 2
        self.banner = banner_pixels(self.w) / self.scale

    def pixel(self, where):
        """where: ("b", x, y) from the bottom-left, ("t", x, d) d below the top, ("c", dx, dy) from the
        centre; a fourth value is the share of the banner's height by which the place moves down."""
        kind, x, y, *banner_share = where
        if kind == "t":
            y = self.H - y
        elif kind == "c":
            x, y = DESIGN_W / 2 + x, self.H / 2 + y
        y -= sum(banner_share) * self.banner
        return round(self.ox + x * self.scale), round(self.h - self.oy - y * self.scale)


def art(v):
    return v / ART


def cell(column, row):
    """Centre of a board cell (the board's corner is at (2, 86.875); a cell is 47.75 units)."""
    return ("b", 2 + 47.75 * column + 23.875, 86.875 + 47.75 * row + 23.875)


# Places on the screens, in design units of device class 7.
MENU_NEW_GAME = ("t", 240, art(615), 0.5)
MENU_CONTINUE = ("t", 240, art(769), 0.5)
MENU_RECORDS = ("t", 240, art(928), 0.5)
MENU_SETTINGS = ("b", art(77), art(62))
MENU_STORE = ("b", art(211), art(64))
MENU_SPIN = ("b", art(350), art(64))
MENU_MYSTERY = ("b", DESIGN_W - art(159), art(62))
SETTINGS_LANGUAGE = ("b", 375 / 2 - art(23) / 2 - 2, art(425))
MYSTERY_OPEN = ("t", 240, art(790) + art(850) / 2 - art(850) + art(777))
HISTORY_CHALLENGE_ROW0 = ("c", 375 / 2 - art(131), art(846) / 2 - art(233) - art(4))
GUIDE_GIFT_BOX = ("t", art(68), art(218), 1.0)  # in the top bar, under the banner
PICKED_GIFT_BOX = ("c", 0, 62)
PLAY_PAUSE = ("b", art(64), art(57))
PLAY_PROP = {1: ("b", DESIGN_W - art(465), art(57)), 2: ("b", DESIGN_W - art(333), art(57))}

COOL_DOWN = 9 * 60 + 58  # the longest wait between two videos the screens show (the default is 10 minutes)
MENU_READY = 4.0  # the splash and the menu's entrance are over
PLAY_READY = 10.5  # after Continue at MENU_READY: the fade, the stage banner and the cats' entrance


# Saved games

def read_save(path):
    with open(path, "rb") as f:
        root = plistlib.load(f, fmt=plistlib.FMT_XML)
    return json.loads(userdata_file.rc4(SAVE_KEY.encode(), base64.b64decode(root[ARCHIVE_KEY])))


def write_save(path, document):
    text = json.dumps(document, separators=(",", ":"), ensure_ascii=False).encode("utf-8")
    cipher = userdata_file.rc4(SAVE_KEY.encode(), text)
    with open(path, "wb") as f:
        plistlib.dump({ARCHIVE_KEY: base64.b64encode(cipher).decode("ascii")}, f, fmt=plistlib.FMT_XML)


# How the program draws: headless with SDL's software renderer, or in a window without a display
# (EGL) with SDL's GL renderer, frames of the same fixed step. Either draws only the frames it shoots.
HEADLESS = (["--headless", "--draw-only-screenshots"], {"SDL_VIDEODRIVER": "dummy"})
ON_GL = (["--fixed-step", "--draw-only-screenshots", "--tracking", "deny"],
         {"SDL_VIDEODRIVER": "offscreen", "SDL_RENDER_DRIVER": "opengl"})


def run_program(build, data_dir, seconds, script="", shots=(), size="540x960", locale="en", more=(),
                drawing=HEADLESS):
    """Runs the program to the end and gives its standard output."""
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(script)
        script_path = f.name
    options, drivers = drawing
    args = [os.path.join(build, "kelvor"), *options, "--seed", "7", "--data-dir", os.path.abspath(data_dir),
            "--seconds", str(seconds), "--script", script_path, "--frame-size", size, "--language", locale, *more]
    for t, path in shots:
        args += ["--screenshot", f"{t}:{os.path.abspath(path)}"]
    env = dict(os.environ, KELVOR_SAVE_KEY=SAVE_KEY, SDL_AUDIODRIVER="dummy", **drivers)
    try:
        result = subprocess.run(args, env=env, capture_output=True, text=True)
    finally:
        os.unlink(script_path)
    if result.returncode != 0:
        raise RuntimeError(f"kelvor {' '.join(args)} failed ({result.returncode}):\n{result.stderr}")
    return result.stdout


def base_save(build, work):
    """A player who took the welcome gift and started a game, as the program saved it."""
    folder = os.path.join(work, "base")
    os.makedirs(folder, exist_ok=True)
    run_program(build, folder, 14, "4.0 tap 270 598\n8.0 tap 270 453\n13.5 event close\n")
    return read_save(os.path.join(folder, "userdata.bin"))


def _coded(value):
    return {"CodingClass": "QVCoder", "CodingValue": value}


def _game(template, stage, score, over, board=None):
    game = copy.deepcopy(template)
    v = game["CodingValue"]
    v.update({"stage": stage, "score": score, "stageBeginScore": score, "IsGameOver": over,
              "isStageCleared": False, "PlayOnNum": 0, "DidUseVideoPlayOn": False,
              "DidShowGiftBox": True, "DidShowMysteryBox": True})
    if board is not None:
        v["Stars"] = {f"{c}_{r}": _coded({"starValue": colour, "posX": c, "posY": r})
                      for (c, r), colour in board.items()}
    return game


def hub(base, language=1, **changes):
    """A player some way in: gold, three finished games and one in progress, every tutorial seen."""
    doc = copy.deepcopy(base)
    user = doc["gameUser"]["CodingValue"]
    current = user["currentGame"]
    user.update({"GoldNumber": 1280, "HighScore": 9980, "HighLevel": 7, "DidGuideHistoryRecord": True,
                 "DidGuideRoulette": True, "DidGuideMysteryBox": True, "DidGideGiftBox": True,
                 "DidGainMysteryBox": True, "NeedCheckMysteryBox": False, "LevelForMysteryBox": 3})
    user["HistoryRecordArray"] = [_game(current, 7, 9980, True), _game(current, 4, 4200, True),
                                  _game(current, 2, 1500, True)]
    user["currentGame"] = _game(current, 3, 2500, False)
    for prop in user["PropDic"].values():
        prop["CodingValue"].update({"PropState": 2, "DidShowUnlock": True, "PropDidGuide": True})
    doc["appSetting"]["CodingValue"]["CurrentLanguageType"] = language
    for key, value in changes.items():
        if key == "game":
            user["currentGame"] = _game(current, **value)
        else:
            user[key] = value
    return doc


# One group left on the board: the pair at the bottom-left; popping it ends the stage.
LAST_PAIR = {(0, 0): 1, (1, 0): 1, (2, 0): 2, (3, 0): 3}


class Screen:
    def __init__(self, name, save, events=(), shot=MENU_READY, seconds=None, ads=()):
        self.name, self.save, self.events, self.shot, self.ads = name, save, list(events), shot, list(ads)
        self.seconds = seconds or shot + 0.2

    def script(self, frame: Frame):
        lines = []
        for t, action, where in self.events:
            if action == "tap":
                x, y = frame.pixel(where)
                lines.append(f"{t} tap {x} {y}")
            else:
                lines.append(f"{t} {action} {where}")
        return "\n".join(lines) + "\n"


def tap(t, where):
    return (t, "tap", where)


def screens():
    m = MENU_READY
    p = PLAY_READY
    play = [tap(m, MENU_CONTINUE)]
    return [
        Screen("splash", None, shot=0.05),
        Screen("welcome", None, shot=3.5),
        Screen("menu", lambda b, lang: hub(b, lang)),
        Screen("settings", lambda b, lang: hub(b, lang), [tap(m, MENU_SETTINGS)], m + 1.0),
        Screen("language", lambda b, lang: hub(b, lang), [tap(m, MENU_SETTINGS), tap(m + 1.2, SETTINGS_LANGUAGE)],
               m + 2.2),
        Screen("new-game-question", lambda b, lang: hub(b, lang), [tap(m, MENU_NEW_GAME)], m + 1.0),
        Screen("store", lambda b, lang: hub(b, lang), [tap(m, MENU_STORE)], m + 1.0),
        Screen("store-cooldown", lambda b, lang: hub(b, lang, ShopVideoAdsCount=1,
                                                     ShopVideoAdsCoolTimes=time.time() + COOL_DOWN),
               [tap(m, MENU_STORE)], m + 1.0),
        Screen("spin", lambda b, lang: hub(b, lang), [tap(m, MENU_SPIN)], m + 1.0),
        Screen("spin-cooldown", lambda b, lang: hub(b, lang, RouletteVideoAdsPlayCount=1,
                                                    RouletteVideoAdsCoolTimes=time.time() + COOL_DOWN),
               [tap(m, MENU_SPIN)], m + 1.0),
        Screen("mystery-lock", lambda b, lang: hub(b, lang), [tap(m, MENU_MYSTERY)], m + 1.0),
        Screen("menu-mystery-ready", lambda b, lang: hub(b, lang, DidGainMysteryBox=False)),
        Screen("mystery-box", lambda b, lang: hub(b, lang, DidGainMysteryBox=False), [tap(m, MENU_MYSTERY)],
               m + 1.6),
        Screen("mystery-box-opened", lambda b, lang: hub(b, lang, DidGainMysteryBox=False),
               [tap(m, MENU_MYSTERY), tap(m + 1.6, MYSTERY_OPEN)], m + 5.0),
        Screen("history", lambda b, lang: hub(b, lang), [tap(m, MENU_RECORDS)], m + 2.0),
        Screen("challenge", lambda b, lang: hub(b, lang),
               [tap(m, MENU_RECORDS), tap(m + 2.0, HISTORY_CHALLENGE_ROW0)], m + 3.0),
        Screen("guide-history", lambda b, lang: hub(b, lang, DidGuideHistoryRecord=False), shot=m + 1.0),
        Screen("guide-spin", lambda b, lang: hub(b, lang, DidGuideRoulette=False), shot=m + 1.0),
        Screen("play", lambda b, lang: hub(b, lang), play, p),
        Screen("pause", lambda b, lang: hub(b, lang), play + [tap(p, PLAY_PAUSE)], p + 1.0),
        Screen("prop-hint", lambda b, lang: hub(b, lang), play + [tap(p, PLAY_PROP[2])], p + 1.0),
        Screen("buy-props", lambda b, lang: hub(b, lang, PropDic=_no_props(b)), play + [tap(p, PLAY_PROP[1])],
               p + 1.0),
        Screen("prop-unlock", lambda b, lang: hub(b, lang, PropDic=_locked_props(b), game={
            "stage": 2, "score": 1200, "over": False}), play, p),
        Screen("stage-points", lambda b, lang: hub(b, lang), play + [tap(p, cell(0, 0))], p + 0.5),
        Screen("stage-clear-badge", lambda b, lang: _last_pair(b, lang, 9990),
               play + [tap(p, cell(0, 0)), tap(p + 0.5, cell(0, 0))], p + 1.6),
        Screen("stage-clear-corner", lambda b, lang: _last_pair(b, lang, 9990),
               play + [tap(p, cell(0, 0)), tap(p + 0.5, cell(0, 0))], p + 3.0),
        Screen("stage-end-bonus", lambda b, lang: _last_pair(b, lang, 5000),
               play + [tap(p, cell(0, 0)), tap(p + 0.5, cell(0, 0))], p + 3.6),
        Screen("stage-clear", lambda b, lang: _last_pair(b, lang, 9990),
               play + [tap(p, cell(0, 0)), tap(p + 0.5, cell(0, 0))], p + 12.0),
        Screen("game-over-free", lambda b, lang: _last_pair(b, lang, 5000),
               play + [tap(p, cell(0, 0)), tap(p + 0.5, cell(0, 0))], p + 9.0),
        Screen("game-over-gold", lambda b, lang: _last_pair(b, lang, 5000, DidPlayOnGame=True),
               play + [tap(p, cell(0, 0)), tap(p + 0.5, cell(0, 0))], p + 9.0),
        Screen("pick-gift-box", _gift_guide, play + [tap(p, GUIDE_GIFT_BOX)], p + 2.0),
        Screen("open-gift-box", _gift_guide, play + [tap(p, GUIDE_GIFT_BOX), tap(p + 2.0, PICKED_GIFT_BOX)], p + 5.0),
        Screen("guide-gift-box", lambda b, lang: hub(b, lang, DidGideGiftBox=False, game={
            "stage": 3, "score": 2500, "over": False}), play, p),
    ]


def _gift_guide(base, language):
    return hub(base, language, DidGideGiftBox=False, game={"stage": 3, "score": 2500, "over": False})


def _props(base, **fields):
    props = copy.deepcopy(base["gameUser"]["CodingValue"]["PropDic"])
    for prop in props.values():
        prop["CodingValue"].update({"PropState": 2, "DidShowUnlock": True, "PropDidGuide": True, **fields})
    return props


def _no_props(base):
    return _props(base, PropCount=0)


def _locked_props(base):
    return _props(base, PropState=1, DidShowUnlock=False, PropDidGuide=False)


def _last_pair(base, language, score, **changes):
    doc = hub(base, language, **changes)
    doc["gameUser"]["CodingValue"]["currentGame"] = _game(doc["gameUser"]["CodingValue"]["currentGame"], 5, score,
                                                          False, LAST_PAIR)
    return doc


# Running and gathering

def shoot(build, work, base, screen, size, language, out_path, drawing=HEADLESS):
    folder = tempfile.mkdtemp(dir=work)
    try:
        if screen.save:
            write_save(os.path.join(folder, "userdata.bin"), screen.save(base, language))
        run_program(build, folder, screen.seconds, screen.script(Frame(size)), [(screen.shot, out_path)], size,
                    LANGUAGES[language], screen.ads, drawing)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return out_path


def contact_sheet(items, path, columns, thumb_h=480):
    """items: [(label, png path)] laid out in rows, each shot scaled to thumb_h pixels high."""
    font = ImageFont.truetype(LABEL_FONT, 18)
    thumbs = []
    for label, png in items:
        with Image.open(png) as im:
            im = im.convert("RGB")
            w = round(im.width * thumb_h / im.height)
            thumbs.append((label, im.resize((w, thumb_h), Image.LANCZOS)))
    cell_w = max(t.width for _, t in thumbs) + 16
    cell_h = thumb_h + 36
    rows = (len(thumbs) + columns - 1) // columns
    sheet = Image.new("RGB", (cell_w * columns, cell_h * rows), (40, 40, 48))
    d = ImageDraw.Draw(sheet)
    for i, (label, t) in enumerate(thumbs):
        x, y = (i % columns) * cell_w + 8, (i // columns) * cell_h + 4
        sheet.paste(t, (x, y))
        d.text((x, y + thumb_h + 4), label, fill=(235, 235, 240), font=font)
    sheet.save(path)


def main(argv=None) -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", required=True)
    ap.add_argument("--out")
    ap.add_argument("--only", help="comma-separated screen names")
    ap.add_argument("--sizes", default=",".join(SIZES))
    ap.add_argument("--languages", default="1,2,3,4,5,6,7,8,9", help="language codes shot at 540x960")
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args(argv)
    out = os.path.abspath(args.out or os.path.join(args.build, "screens"))
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="kelvor-screens-")
    try:
        base = base_save(args.build, work)
        chosen = [s for s in screens() if not args.only or s.name in args.only.split(",")]
        sizes = args.sizes.split(",")
        languages = [int(c) for c in args.languages.split(",") if c]
        jobs = {}
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for size in sizes:
                for screen in chosen:
                    path = os.path.join(out, size, "en", screen.name + ".png")
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    jobs[(size, 1, screen.name)] = pool.submit(shoot, args.build, work, base, screen, size, 1, path)
            for language in languages:
                for screen in chosen:
                    if (sizes[0], language, screen.name) in jobs or language == 1:
                        continue
                    path = os.path.join(out, "540x960", LANGUAGES[language], screen.name + ".png")
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    jobs[("540x960", language, screen.name)] = pool.submit(
                        shoot, args.build, work, base, screen, "540x960", language, path)
            failed = 0
            for key, job in jobs.items():
                try:
                    job.result()
                except RuntimeError as e:
                    failed += 1
                    print(f"screens: {key}: {e}", file=sys.stderr)
        for size in sizes:
            items = [(s.name, os.path.join(out, size, "en", s.name + ".png")) for s in chosen]
            items = [i for i in items if os.path.exists(i[1])]
            if items:
                contact_sheet(items, os.path.join(out, f"sheet-{size}.png"), 8)
        for screen in chosen:
            items = [(LANGUAGES[c], os.path.join(out, "540x960", LANGUAGES[c], screen.name + ".png")) for c in languages]
            items = [i for i in items if os.path.exists(i[1])]
            if items:
                contact_sheet(items, os.path.join(out, f"languages-{screen.name}.png"), len(items), 400)
        print(f"screens: {len(jobs) - failed} shots in {out}")
        return 1 if failed else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
