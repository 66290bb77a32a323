#!/usr/bin/python3
"""Loads a save whose history holds far more games than the game keeps, on the real program.

For each build (--before first, when given) and each save (a normal one with a full history of five
games, then one with --entries games), the program runs headless for --seconds of game time on a copy
of the save; the script reports the wall time and peak resident memory of the run, the size of the
save written back and how many games its history holds.

  bench/long_history.py [--build BUILD] [--before OLD_BUILD] [--entries 5000] [--seconds 4]
"""
import argparse
import base64
import json
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "quoveras", "tools"))
import userdata_file  # noqa: E402

SAVE_KEY = "long-history-bench"


def record(fields):
    return {"CodingClass": "QVCoder", "CodingValue": fields}


def finished_game(index):
    # Scores out of order, as a file not written by the game may hold them.
    score = 1000 + (index * 7919) % 90000
    return record({"IsGameOver": True, "score": score, "stage": 1 + index % 40})


def save_text(entries):
    player = {"DidRewardsGoldOfNewUser": True, "OldUser": False, "DidGuideRoulette": True, "DidGideGiftBox": True,
              "DidGuideHistoryRecord": True, "DidGuideMysteryBox": True, "ReloadDataForiPhone": False,
              "HistoryRecordArray": [finished_game(i) for i in range(entries)]}
    root = {"appInfo": record({"isFirstLaunch": False}), "appSetting": record({"CurrentLanguageType": 1}),
            "gameUser": record(player), "onlineConfig": record({}), "GameAdsHelper": record({})}
    return json.dumps(root, separators=(",", ":")).encode("utf-8")


def save_file(plain):
    text = base64.b64encode(userdata_file.rc4(SAVE_KEY.encode(), plain)).decode("ascii")
    return plistlib.dumps({userdata_file.ARCHIVE_KEY: text}, fmt=plistlib.FMT_XML)


def history_length(path):
    with open(path, "rb") as f:
        cipher = base64.b64decode(plistlib.load(f, fmt=plistlib.FMT_XML)[userdata_file.ARCHIVE_KEY])
    document = json.loads(userdata_file.rc4(SAVE_KEY.encode(), cipher))
    return len(document["gameUser"]["CodingValue"]["HistoryRecordArray"])


def measure(build, plain, seconds, work):
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    save = os.path.join(data, "userdata.bin")
    with open(save, "wb") as f:
        f.write(save_file(plain))
    env = dict(os.environ, KELVOR_SAVE_KEY=SAVE_KEY, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    env.pop("KELVOR_CONFIG_URL", None)
    # Measured by time(1): a child forked from this script would count the script's memory as its own.
    result = subprocess.run(["/usr/bin/time", "-f", "%e %U %S %M", os.path.join(build, "kelvor"), "--headless",
                             "--seconds", str(seconds), "--data-dir", data], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        sys.exit(f"kelvor failed ({result.returncode}):\n{result.stderr}")
    lines = result.stderr.strip().splitlines()
    wall, user, system, peak_kb = map(float, lines[-1].split())
    stderr = "\n".join(lines[:-1])
    return {"wall": wall, "rss_mb": peak_kb / 1024, "cpu": user + system,
            "written_kb": os.path.getsize(save) / 1024, "history": history_length(save),
            "told": "damaged" in stderr}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--before")
    parser.add_argument("--entries", type=int, default=5000)
    parser.add_argument("--seconds", type=float, default=4)
    args = parser.parse_args()

    saves = [("normal", save_text(5)), (f"{args.entries} games", save_text(args.entries))]
    builds = ([("before", args.before)] if args.before else []) + [("build", args.build)]
    print(f"{'build':8} {'save':12} {'file kB':>8} {'wall s':>8} {'cpu s':>8} {'peak MB':>8} {'written kB':>11} "
          f"{'history':>8} {'told':>5}")
    with tempfile.TemporaryDirectory() as work:
        for build_name, build in builds:
            for save_name, plain in saves:
                size_kb = len(save_file(plain)) / 1024
                r = measure(build, plain, args.seconds, work)
                print(f"{build_name:8} {save_name:12} {size_kb:8.0f} {r['wall']:8.2f} {r['cpu']:8.2f} "
                      f"{r['rss_mb']:8.0f} {r['written_kb']:11.0f} {r['history']:8} {'yes' if r['told'] else 'no':>5}",
                      flush=True)


if __name__ == "__main__":
    main()
