#!/usr/bin/python3
"""Each animated screen against the plain SDL floor of its own frame, and against an older build,
side by side.

For each screen the program is driven there by a --script and one of its frames is recorded
(--record-frame: the textures, copies, fills, clips and triangles the renderer hands to SDL). Then
the program (kelvor), the replay of that frame (build/bench/quad_replay, SDL and nothing else,
drawing the whole frame every frame) and, with --before, an older build run in turns, several
rounds (before, screen, replay, before, screen, replay ...), so that a shared machine's load falls
on all of them alike. For the lucky spin, build/bench/spin_floor runs in the same turns too: a plain
SDL program drawing a background, a turning light and 40 sprites whole at 60 frames a second.

- headless: SDL's software renderer on a surface, frames as fast as they go;
- window (under xvfb-run): SDL's accelerated renderer (Mesa's software GL), 60 frames a second.

Each run of the program must reach its screen: a screenshot at the screen's time is taken in the
run and compared with the screen as a headless run draws it and with the screen before it. The
measurement starts once that screenshot is written and found right; a run that never gets there
is tried again, and then the benchmark stops with an error naming the screen.

For every run it prints the CPU used per second of wall time from then on, frame-time p50 and p90
(ms), the settled resident memory (MiB, the highest VmRSS from then on), the whole run's peak
(MiB, the highest resident memory of the program from its start to its end, as /usr/bin/time
reports it: the start and the screen changes on the way count too) and the share of frames drawn,
as medians over the rounds, and their ratios: screen / replay, screen / before, spin / floor. Frame
times and frames drawn count the whole run, most of which shows the screen. The still board (music
off, and music on) is measured in the window only. Then the goals are checked and the machine's
load is printed.

  bench/menu_replay.py [--build BUILD] [--before BUILD] [--rounds 3] [--modes headless,window]
                       [--screens menu,spin,...] [--cpus 4-7]
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import screens as shots  # noqa: E402

# A new player's start: the welcome gift is collected on the main menu at 4 s (docs/script-format.md).
START = "4.0 tap 270 598\n"
FRAME = shots.Frame("540x960")


def taps(*events):
    return "".join(f"{t} tap {' '.join(map(str, FRAME.pixel(where)))}\n" for t, where in events)


MENU = shots.MENU_READY
PLAY = shots.PLAY_READY


def still_board(music):
    def save(base):
        doc = shots.hub(base)
        doc["appSetting"]["CodingValue"]["isBackgroundSoundOn"] = music
        return doc
    return {"script": taps((MENU, shots.MENU_CONTINUE)), "check": PLAY + 3.5, "previous": MENU - 0.1,
            "record": PLAY + 3.5, "save": save, "modes": ("window",), "replay": False}


# For each screen: the script that leads there at the default 540 x 960 frame, the game time from
# which it shows steadily (where it is checked and measured), a time showing the screen before it,
# when its frame is recorded, and the saved game it starts from (none: a new player).
SCREENS = {
    "menu": {"script": START, "check": 8.0, "previous": 3.9, "record": 12.0},
    "spin": {"script": START + "8.0 tap 246 915\n", "check": 11.0, "previous": 7.9, "record": 14.0,
             "floor": True},
    "mystery-lock": {"script": START + "8.0 tap 428 916\n", "check": 11.0, "previous": 7.9, "record": 14.0},
    # The box opened: its light keeps pouring out.
    "mystery-box": {"script": taps((MENU, shots.MENU_MYSTERY), (MENU + 1.6, shots.MYSTERY_OPEN)),
                    "check": 10.0, "previous": MENU + 1.5, "record": 12.0,
                    "save": lambda base: shots.hub(base, DidGainMysteryBox=False)},
    # The gift boxes to pick from over the play screen, then the dialog of the box picked.
    "gift-pick": {"script": taps((MENU, shots.MENU_CONTINUE), (PLAY, shots.GUIDE_GIFT_BOX)),
                  "check": 13.0, "previous": PLAY - 0.1, "record": 14.0,
                  "save": lambda base: shots._gift_guide(base, 1)},
    "gift-open": {"script": taps((MENU, shots.MENU_CONTINUE), (PLAY, shots.GUIDE_GIFT_BOX),
                                 (PLAY + 2.0, shots.PICKED_GIFT_BOX)),
                  "check": 16.0, "previous": PLAY + 1.9, "record": 17.0,
                  "save": lambda base: shots._gift_guide(base, 1)},
    # A new game, then a cat touched twice every 0.6 s across the board: groups are selected and popped.
    "board": {"script": START + "8.0 tap 270 453\n" + "".join(
        f"{14.0 + 0.6 * i:.1f} tap {40 + 53 * (i % 10)} {880 - 53 * ((i * 3) % 10)}\n"
        f"{14.3 + 0.6 * i:.1f} tap {40 + 53 * (i % 10)} {880 - 53 * ((i * 3) % 10)}\n" for i in range(40)),
        "check": 15.0, "previous": 7.9, "record": 18.0},
    # The play screen once its cats have landed, nothing touched: in a window it should cost nothing.
    "still-board": still_board(False),
    "still-board-music": still_board(True),
}
# Seconds a run lasts past the screen's recorded frame: headless, most frames are then of the screen.
RUN_AFTER_RECORD = 14.0
XVFB = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp"]
# Writes the highest resident memory of the program it runs (KiB) to a file, once the program ends.
TIME = "/usr/bin/time"
STATS = re.compile(r"p50 ([0-9.]+), p90 ([0-9.]+)")
FRAMES = re.compile(r"frames (\d+)(?:, drawn (\d+))?")
# In a window an older build counts game time by the wall clock: on a loaded machine its start takes
# longer and touches made as soon as a screen is due miss it. Window runs touch this much later.
WINDOW_DELAY = 2.0
# How long a run may take to reach its screen, and how often a run that misses it is tried.
REACH_DEADLINE = 600.0
TRIES = 3
# A screenshot shows its screen when it is this close to the screen as drawn headless (mean
# difference of 20 x 20 pixel blocks, levels of 255) and closer to it than to the screen before.
SAME_SCREEN = 24.0


class NotReached(Exception):
    pass


def proc_cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def proc_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def children(pid):
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    if int(f.read().rsplit(")", 1)[1].split()[1]) == pid:
                        found.append(int(entry))
            except OSError:
                pass
    return found


def find_process(parent, name):
    """The process named name at or below parent (xvfb-run starts the program as a grandchild)."""
    for _ in range(400):
        todo = [parent.pid]
        while todo:
            pid = todo.pop()
            try:
                with open(f"/proc/{pid}/comm") as f:
                    if f.read().strip() == name:
                        return pid
            except OSError:
                pass
            todo += children(pid)
        if parent.poll() is not None:
            return None
        time.sleep(0.05)
    return None


def thumbnail(path):
    with Image.open(path) as picture:
        return list(picture.convert("RGB").resize((27, 48), Image.BOX).getdata())


def distance(a, b):
    return sum(abs(x - y) for p, q in zip(a, b) for x, y in zip(p, q)) / (3.0 * len(a))


def load_when_written(path, proc):
    """The screenshot's thumbnail once the program has written it; None when the program ended first."""
    deadline = time.monotonic() + REACH_DEADLINE
    while time.monotonic() < deadline:
        if os.path.exists(path):
            try:
                return thumbnail(path)
            except (OSError, SyntaxError, ValueError):
                pass  # still being written
        elif proc.poll() is not None:
            return None
        time.sleep(0.05)
    return None


def check_screen(shot, expected, what):
    """Raises NotReached unless the screenshot shows the expected screen rather than the one before."""
    screen, before = expected
    if shot is None:
        raise NotReached(f"{what}: no screenshot at the screen's time")
    to_screen, to_before = distance(shot, screen), distance(shot, before)
    if to_screen > SAME_SCREEN or to_screen >= to_before:
        raise NotReached(f"{what}: its picture is {to_screen:.1f} levels from the screen and {to_before:.1f} "
                         "from the screen before it")


def environment(window):
    return dict(os.environ, SDL_AUDIODRIVER="dummy", **({} if window else {"SDL_VIDEODRIVER": "dummy"}))


def measure(command, name, window, shot=None, expected=None, what=""):
    """Runs command; returns (cpu per second, settled rss MiB, whole-run peak MiB, p50, p90, share of
    frames drawn): the settled figures from when its screen is reached (the screenshot shot written
    and found right), or, without one, from 1 s on; the peak over the whole run."""
    with tempfile.NamedTemporaryFile(prefix="menu-replay-peak-") as peak_file:
        timed = [TIME, "-f", "%M", "-o", peak_file.name] + command
        proc = subprocess.Popen((XVFB if window else []) + timed, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, env=environment(window))
        try:
            pid = find_process(proc, name)
            if shot:
                check_screen(load_when_written(shot, proc), expected, what)
                begin = time.monotonic()
            else:
                begin = time.monotonic() + 1.0
            samples = []  # (wall seconds, cpu seconds, rss MiB)
            try:
                while proc.poll() is None:
                    if time.monotonic() >= begin:
                        samples.append((time.monotonic(), proc_cpu_seconds(pid), proc_rss_mb(pid)))
                    time.sleep(0.2)
            except (FileNotFoundError, ProcessLookupError, TypeError):
                pass
        except NotReached:
            proc.kill()
            proc.communicate()
            raise
        output = proc.communicate()[0]
        peak_text = peak_file.read().decode().split()
    stats, frames = STATS.search(output), FRAMES.search(output)
    if proc.returncode != 0 or not stats or not frames or not peak_text or not peak_text[-1].isdigit():
        sys.exit(f"menu_replay: {' '.join(command)} failed:\n{output}")
    cpu = (samples[-1][1] - samples[0][1]) / max(1e-3, samples[-1][0] - samples[0][0]) if len(samples) > 1 else 0.0
    rss = max((s[2] for s in samples), default=0.0)
    peak = int(peak_text[-1]) / 1024.0
    drawn = int(frames.group(2) or frames.group(1)) / max(1, int(frames.group(1)))
    return cpu, rss, peak, float(stats.group(1)), float(stats.group(2)), drawn


def delayed(script, delay):
    return "".join(f"{float(t) + delay:.2f} {rest}\n" for t, rest in (line.split(" ", 1) for line in script.splitlines()))


def kelvor_command(build, screen, folder, data, seconds, headless, saves, shots_at=(), record=None, delay=0.0):
    script = os.path.join(folder, "script.txt")
    with open(script, "w") as f:
        f.write(delayed(SCREENS[screen]["script"], delay))
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    if screen in saves:
        shots.write_save(os.path.join(data, "userdata.bin"), saves[screen])
    command = [os.path.join(build, "kelvor"), "--seed", "1", "--data-dir", data, "--script", script,
               "--seconds", str(seconds), "--stats", "--tracking", "deny"]
    if headless:
        command.append("--headless")
    for t, path in shots_at:
        command += ["--screenshot", f"{t}:{path}"]
    if record:
        command += ["--record-frame", f"{SCREENS[screen]['record']}:{record}"]
    return command


def prepared_saves(build, work, names):
    """The saved games of the screens that need one, made from a save the program itself wrote."""
    wanted = [name for name in names if "save" in SCREENS[name]]
    if not wanted:
        return {}
    base = shots.base_save(build, work)
    return {name: SCREENS[name]["save"](base) for name in wanted}


def reference(build, screen, work, data, saves, recording):
    """Records the screen's frame headless and returns the thumbnails of the screen and of the one
    before it, as the new build draws them headless."""
    plan = SCREENS[screen]
    pictures = [os.path.join(work, f"{screen}-{kind}.png") for kind in ("screen", "before")]
    seconds = max(plan["record"], plan["check"]) + 0.5
    command = kelvor_command(build, screen, work, data, seconds, True, saves,
                             [(plan["check"], pictures[0]), (plan["previous"], pictures[1])], recording)
    subprocess.run(command, check=True, capture_output=True, env=environment(False))
    return tuple(thumbnail(path) for path in pictures)


def measure_screen(program, screen, mode, work, data, saves, expected, cpus, failed_dir):
    """Measures one run of a build on a screen, trying again when it does not reach the screen."""
    plan, window = SCREENS[screen], mode == "window"
    shot = os.path.join(work, "shot.png")
    for attempt in range(1, TRIES + 1):
        if os.path.exists(shot):
            os.remove(shot)
        delay = WINDOW_DELAY if window else 0.0
        command = cpus + kelvor_command(program, screen, work, data, plan["record"] + RUN_AFTER_RECORD + delay,
                                        not window, saves, [(plan["check"] + delay, shot)], delay=delay)
        what = f"the {mode} run of '{screen}' by {program}"
        try:
            return measure(command, "kelvor", window, shot, expected, what)
        except NotReached as missed:
            print(f"menu_replay: {missed} (try {attempt} of {TRIES})", file=sys.stderr)
            if os.path.exists(shot):
                os.makedirs(failed_dir, exist_ok=True)
                shutil.copy(shot, os.path.join(failed_dir, f"{mode}-{screen}-{attempt}.png"))
            if attempt == TRIES:
                sys.exit(f"menu_replay: {missed}: the screen was never reached; its screenshots are in "
                         f"{failed_dir}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--before", help="an older build run in the same turns")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--modes", default="headless,window")
    parser.add_argument("--screens", default=",".join(SCREENS))
    parser.add_argument("--cpus", help="cores the measured programs (and their X server) are held to, "
                                       "as taskset takes them, e.g. 4-7")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    builds = ([("before", os.path.abspath(args.before))] if args.before else []) + [("screen", build)]
    replay = os.path.join(build, "bench", "quad_replay")
    floor = os.path.join(build, "bench", "spin_floor")
    cpus = ["taskset", "-c", args.cpus] if args.cpus else []
    failed_dir = os.path.join(build, "bench-unreached")
    os.environ["KELVOR_SAVE_KEY"] = shots.SAVE_KEY
    load_start = os.getloadavg()
    rows = []
    with tempfile.TemporaryDirectory(prefix="menu-replay-") as work:
        data = os.path.join(work, "data")
        names = args.screens.split(",")
        saves = prepared_saves(build, work, names)
        for mode in args.modes.split(","):
            window = mode == "window"
            for screen in names:
                plan = SCREENS[screen]
                if mode not in plan.get("modes", ("headless", "window")):
                    continue
                recording = os.path.join(work, f"{mode}-{screen}")
                expected = reference(build, screen, work, data, saves, recording)
                seconds = plan["record"] + RUN_AFTER_RECORD - plan["check"]
                extras = [("replay", [replay, recording], "quad_replay")] if plan.get("replay", True) else []
                if plan.get("floor"):
                    extras.append(("floor", [floor], "spin_floor"))
                results = {name: [] for name, _ in builds}
                results.update({name: [] for name, _, _ in extras})
                for _ in range(args.rounds):
                    for name, program in builds:
                        results[name].append(measure_screen(program, screen, mode, work, data, saves, expected,
                                                            cpus, failed_dir))
                    for name, command, process in extras:
                        results[name].append(measure(cpus + command + ["--seconds", str(seconds)]
                                                     + (["--window"] if window else []), process, window))
                medians = {name: [statistics.median(v) for v in zip(*runs)] for name, runs in results.items()}
                rows.append((screen, mode, medians))
                print_row(*rows[-1], file=sys.stderr)
    load_end = os.getloadavg()
    print(f"{'screen':18} {'mode':9} {'':15} {'cpu/s':>7} {'p50 ms':>7} {'p90 ms':>7} {'RSS MiB':>8} "
          f"{'peak MiB':>8} {'drawn':>6}")
    for row in rows:
        print_row(*row)
    print(f"load average (1, 5, 15 min) of {os.cpu_count()} cores: "
          f"at the start {', '.join(f'{v:.1f}' for v in load_start)}, at the end "
          f"{', '.join(f'{v:.1f}' for v in load_end)}")
    check_goals(rows)


def print_row(screen, mode, medians, file=sys.stdout):
    lines = list(medians.items())
    for program, base in (("replay", "screen/replay"), ("before", "screen/before"), ("floor", "screen/floor")):
        if program in medians:
            lines.append((base, ratios(medians["screen"], medians[program])))
    for name, values in lines:
        cpu, rss, peak, p50, p90, drawn = values
        # Headless runs draw as fast as they can: a whole core, whatever they draw.
        cpu_text = "      -" if mode == "headless" else f"{cpu:7.2f}" if "/" in name else f"{cpu * 100:6.1f}%"
        drawn_text = f"{drawn:6.2f}" if "/" in name else f"{drawn * 100:5.0f}%"
        print(f"{screen:18} {mode:9} {name:15} {cpu_text} {p50:7.2f} {p90:7.2f} {rss:8.1f} {peak:8.1f} "
              f"{drawn_text}", file=file)


def ratios(values, bases):
    return [v / b if b else float("nan") for v, b in zip(values, bases)]


def check_goals(rows):
    """Prints each goal with what was measured against it."""
    found = {(screen, mode): medians for screen, mode, medians in rows}

    def cpu_ratio(screen, base):
        medians = found.get((screen, "window"))
        if not medians or base not in medians or not medians[base][0]:
            return None
        return medians["screen"][0] / medians[base][0]

    goals = [(f"window {screen}: screen / before CPU <= {limit}", cpu_ratio(screen, "before"), limit)
             for screen, limit in (("spin", 0.4), ("gift-pick", 0.4), ("menu", 1.0))]
    goals.append(("window spin: screen / plain SDL floor CPU <= 0.5", cpu_ratio("spin", "floor"), 0.5))
    for screen in ("still-board", "still-board-music"):
        medians = found.get((screen, "window"))
        if medians:
            limit = 0.01 if screen == "still-board" else float("inf")
            goals.append((f"window {screen}: CPU of a core" + (" <= 1 %" if limit < 1 else " (the music's cost)"),
                          medians["screen"][0], limit))
    for (screen, mode), medians in found.items():
        if mode == "headless":
            goals.append((f"headless {screen}: RSS <= 48 MiB", medians["screen"][1], 48.0))
        if "before" in medians:
            goals.append((f"{mode} {screen}: whole-run peak <= before's ({medians['before'][2]:.1f} MiB)",
                          medians["screen"][2], medians["before"][2]))
    medians = found.get(("menu", "headless"))
    if medians:
        goals.append(("headless menu from a first start: whole-run peak <= 56 MiB", medians["screen"][2], 56.0))
    for text, value, limit in goals:
        if value is None:
            continue
        verdict = "met" if value <= limit else "NOT MET"
        print(f"goal {text}: {value:.3f} ({verdict})")


if __name__ == "__main__":
    main()
