#!/usr/bin/python3
"""Kills the real program (SIGKILL) at random moments while it earns rewards and saves, many times.

The player starts with every guide done and a store whose videos have no cool-down. Each run opens
the store and watches rewarded videos one after another, 3 gold each; between two videos the game
goes to the background every tenth of a second of game time, which saves. While a run lasts,
every version of the save file is read as it appears. After each kill:
  - the save decodes whole (all five records) and no damaged copy was made;
  - it holds at least the gold of every version seen before the kill, so no reward that a save
    had recorded is lost;
  - at most the one write in progress left a temporary file, and the next start removes it;
  - the next start says nothing about a damaged or unreadable save.

  tests/shell/kill_while_saving.py [--build BUILD] [--kills N] [--seed N]
"""
import argparse
import base64
import glob
import json
import os
import plistlib
import random
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "quoveras", "tools"))
import userdata_file  # noqa: E402

SAVE_KEY = "kill-while-saving"
RECORDS = ["appInfo", "appSetting", "gameUser", "onlineConfig", "GameAdsHelper"]
GOLD_PER_VIDEO = 3

# A quarter of the default 540 x 960 frame draws fast; the points are the main menu's store button
# (at the bottom, clear of the banner), the store's video button and the video's close button,
# scaled.
FRAME = "135x240"
SCALE = 0.25
STORE_BUTTON, WATCH_BUTTON, CLOSE_VIDEO = (148, 915), (403, 738), (500, 30)
STORE_AT, FIRST_VIDEO_AT, VIDEO_CYCLE, VIDEO_SECONDS, SAVE_EVERY = 3.0, 4.0, 14.0, 10.8, 0.1
RUN_SECONDS = 100000
# A run that waits for a reward ends by itself after three videos.
REWARD_RUN_SECONDS = FIRST_VIDEO_AT + 3 * VIDEO_CYCLE
KILL_WINDOW = (0.02, 5.0)
LEFTOVER = re.compile(r"^\.userdata\.bin\.writing-[A-Za-z0-9]{6}$")


def wrapped(fields):
    return {"CodingClass": "QVCoder", "CodingValue": fields}


def starting_save():
    user = {"GoldNumber": 0, "DidRewardsGoldOfNewUser": True, "OldUser": False, "DidGuideRoulette": True,
            "DidGideGiftBox": True, "DidGuideHistoryRecord": True, "DidGuideMysteryBox": True,
            "DidPrivacyPolicyAccept": True, "ReloadDataForiPhone": False}
    config = {"ShopVideoAdCoolTime": 0, "ShopVideoAdPlayMaxNumber": 100}
    return {"appInfo": wrapped({"isFirstLaunch": False, "localAppVersion": "1.0.0"}),
            "appSetting": wrapped({"CurrentLanguageType": 1}), "gameUser": wrapped(user),
            "onlineConfig": wrapped(config), "GameAdsHelper": wrapped({})}


def write_save(path, document):
    plain = json.dumps(document, separators=(",", ":")).encode()
    text = base64.b64encode(userdata_file.rc4(SAVE_KEY.encode(), plain)).decode("ascii")
    with open(path, "wb") as f:
        plistlib.dump({userdata_file.ARCHIVE_KEY: text}, f, fmt=plistlib.FMT_XML)


def read_save(path):
    """The saved gold, or None while there is no file. Raises when the file is not a whole save."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        return None
    root = plistlib.loads(data, fmt=plistlib.FMT_XML)
    document = json.loads(userdata_file.rc4(SAVE_KEY.encode(), base64.b64decode(root[userdata_file.ARCHIVE_KEY])))
    missing = [key for key in RECORDS if document.get(key, {}).get("CodingClass") != "QVCoder"]
    if missing:
        raise ValueError(f"records missing: {missing}")
    return document["gameUser"]["CodingValue"]["GoldNumber"]


def point(xy):
    return f"{xy[0] * SCALE:.1f} {xy[1] * SCALE:.1f}"


def reward_script():
    lines = [f"{STORE_AT} tap {point(STORE_BUTTON)}"]
    t = FIRST_VIDEO_AT
    while t < RUN_SECONDS:
        lines += [f"{t:.2f} tap {point(WATCH_BUTTON)}", f"{t + VIDEO_SECONDS:.2f} tap {point(CLOSE_VIDEO)}"]
        # A phone pauses the video in the background: the saves come between videos.
        pause = t + VIDEO_SECONDS + 0.4
        while pause < t + VIDEO_CYCLE - 0.3:
            lines += [f"{pause:.2f} event minimize", f"{pause + 0.05:.2f} event restore"]
            pause += SAVE_EVERY
        t += VIDEO_CYCLE
        if len(lines) > 20000:
            break
    return "\n".join(lines) + "\n"


def leftovers(data_dir):
    return [name for name in os.listdir(data_dir) if LEFTOVER.match(name)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--kills", type=int, default=300)
    parser.add_argument("--seed", type=int, default=None)
    options = parser.parse_args()
    seed = options.seed if options.seed is not None else int(time.time())
    chance = random.Random(seed)
    env = dict(os.environ, KELVOR_SAVE_KEY=SAVE_KEY, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    env.pop("KELVOR_CONFIG_URL", None)
    failures = []
    with tempfile.TemporaryDirectory(prefix="kelvor-kill-") as work:
        data_dir = os.path.join(work, "data")
        os.mkdir(data_dir)
        save = os.path.join(data_dir, "userdata.bin")
        write_save(save, starting_save())
        script = os.path.join(work, "rewards.txt")
        with open(script, "w") as f:
            f.write(reward_script())
        command = [os.path.join(options.build, "kelvor"), "--headless", "--frame-size", FRAME, "--data-dir",
                   data_dir, "--script", script]
        best_seen, versions_seen, kills_in_write, first_gold = 0, 0, 0, read_save(save)
        for kill in range(options.kills):
            log_path = os.path.join(work, "stderr.txt")
            # On a loaded machine the game may run slower than its clock: the last run then lasts
            # until a reward is saved or it ends by itself, so the series always checks a kept reward.
            wait_for_reward = kill == options.kills - 1 and best_seen <= (first_gold or 0)
            seconds = REWARD_RUN_SECONDS if wait_for_reward else RUN_SECONDS
            with open(log_path, "wb") as log:
                program = subprocess.Popen(command + ["--seconds", str(seconds), "--seed", str(kill)], env=env,
                                           stdout=subprocess.DEVNULL, stderr=log)
                deadline = time.monotonic() + chance.uniform(*KILL_WINDOW)
                last_bytes = None
                while program.poll() is None and (
                        time.monotonic() < deadline or (wait_for_reward and best_seen <= (first_gold or 0))):
                    try:
                        with open(save, "rb") as f:
                            current = f.read()
                    except FileNotFoundError:
                        current = None
                    if current is not None and current != last_bytes:
                        last_bytes = current
                        versions_seen += 1
                        try:
                            best_seen = max(best_seen, read_save(save) or 0)
                        except Exception as error:  # a version read while running must be whole too
                            failures.append(f"kill {kill}: a save read while running is not whole: {error}")
                            break
                    time.sleep(0.005)
                ended_early = program.poll() is not None
                program.send_signal(signal.SIGKILL)
                program.wait()
            # A run waiting for a reward may reach its end before it is killed; a crash is a crash.
            if ended_early and (not wait_for_reward or program.returncode != 0):
                failures.append(f"kill {kill}: the program ended by itself ({program.returncode})")
            said = open(log_path, errors="replace").read()
            if re.search(r"damaged|cannot be read|without saving", said):
                failures.append(f"kill {kill}: the start said: {said.strip()}")
            try:
                gold = read_save(save)
            except Exception as error:
                failures.append(f"kill {kill}: the save does not load: {error}")
                break
            if gold is None or gold < best_seen:
                failures.append(f"kill {kill}: the save holds {gold} gold after {best_seen} was saved")
            best_seen = max(best_seen, gold or 0)
            left = leftovers(data_dir)
            kills_in_write += bool(left)
            if len(left) > 1:
                failures.append(f"kill {kill}: leftovers pile up: {left}")
            if glob.glob(save + ".bad*"):
                failures.append(f"kill {kill}: a damaged copy was made")
            if failures:
                break
        # One more start, long enough to load and clean up, ends the series.
        subprocess.run(command + ["--seconds", "1"], env=env, capture_output=True, check=True)
        if leftovers(data_dir):
            failures.append(f"the last start left {leftovers(data_dir)}")
        rewards = ((read_save(save) or 0) - (first_gold or 0)) // GOLD_PER_VIDEO
    print(f"seed {seed}: {kill + 1} kills, {versions_seen} save versions read while running, "
          f"{kills_in_write} kills left a temporary file (removed at the next start), "
          f"{rewards} rewards kept in the end")
    for failure in failures[:5]:
        print(failure)
    if rewards <= 0:
        print("no reward was ever saved: the run did not play")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
