#!/usr/bin/python3
"""Each animated screen against the plain SDL floor of its own frame, side by side.

For each screen the program is driven there by a --script and one of its frames is recorded
(--record-frame: the textures, copies, fills, clips and triangles the renderer hands to SDL). Then
the real screen (kelvor) and the replay of that frame (build/bench/quad_replay, SDL and nothing
else) run in turns, several rounds, on the same renderer:

- headless: SDL's software renderer on a surface, frames as fast as they go;
- window (under xvfb-run): SDL's accelerated renderer (Mesa's software GL), 60 frames a second.

For both it prints the CPU used per second of wall time in the steady part of the run, frame-time
p50 and p90 (ms) and the resident memory (MB, VmRSS), as medians over the rounds, and their
ratios (screen / replay). With --before OTHER_BUILD an older program runs in the same turns
(before, screen, replay, before, screen, replay ...), so that a shared machine's load falls on all
three alike, and the ratios screen / before are printed too.

The screens that need a player some way in (the mystery box, the gift boxes) start from saved games
made as tools/screens.py makes them.

  bench/menu_replay.py [--build BUILD] [--before BUILD] [--rounds 3] [--modes headless,window]
                       [--screens menu,spin,...]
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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import screens as shots  # noqa: E402

# A new player's start: the welcome gift is collected on the main menu at 4 s (docs/script-format.md).
START = "4.0 tap 270 598\n"
FRAME = shots.Frame("540x960")


def taps(*events):
    return "".join(f"{t} tap {' '.join(map(str, FRAME.pixel(where)))}\n" for t, where in events)


MENU = shots.MENU_READY
PLAY = shots.PLAY_READY
# Where each screen is reached from the main menu at the default 540 x 960 frame, when its frame is
# recorded (game seconds), from when on a run in a window counts as steady, and the saved game it
# starts from (None: a new player).
SCREENS = {
    "menu": {"script": START, "record": 12.0, "steady": 8.0},
    "spin": {"script": START + "8.0 tap 246 915\n", "record": 14.0, "steady": 11.0},
    "mystery-lock": {"script": START + "8.0 tap 428 916\n", "record": 14.0, "steady": 11.0},
    # The box opened: its light keeps pouring out.
    "mystery-box": {"script": taps((MENU, shots.MENU_MYSTERY), (MENU + 1.6, shots.MYSTERY_OPEN)),
                    "record": 12.0, "steady": 10.0,
                    "save": lambda base: shots.hub(base, DidGainMysteryBox=False)},
    # The gift boxes to pick from over the play screen, then the dialog of the box picked.
    "gift-pick": {"script": taps((MENU, shots.MENU_CONTINUE), (PLAY, shots.GUIDE_GIFT_BOX)),
                  "record": 14.0, "steady": 13.0, "save": lambda base: shots._gift_guide(base, 1)},
    "gift-open": {"script": taps((MENU, shots.MENU_CONTINUE), (PLAY, shots.GUIDE_GIFT_BOX),
                                 (PLAY + 2.0, shots.PICKED_GIFT_BOX)),
                  "record": 17.0, "steady": 16.0, "save": lambda base: shots._gift_guide(base, 1)},
    # A new game, then a cat touched twice every 0.6 s across the board: groups are selected and popped.
    "board": {"script": START + "8.0 tap 270 453\n" + "".join(
        f"{14.0 + 0.6 * i:.1f} tap {40 + 53 * (i % 10)} {880 - 53 * ((i * 3) % 10)}\n"
        f"{14.3 + 0.6 * i:.1f} tap {40 + 53 * (i % 10)} {880 - 53 * ((i * 3) % 10)}\n" for i in range(40)),
        "record": 18.0, "steady": 15.0},
}
# Seconds a run lasts past the screen's recorded frame: headless, most frames are then of the screen.
RUN_AFTER_RECORD = 14.0
XVFB = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp"]
STATS = re.compile(r"p50 ([0-9.]+), p90 ([0-9.]+)")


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


def measure(command, name, window, steady_wall=None):
    """Runs command; returns (cpu per second, rss MB, p50, p90) over its steady part: from steady_wall
    seconds on, or, without it, the second half of the run (a loaded machine slows a headless run,
    so a fixed wall time could still fall in its start)."""
    proc = subprocess.Popen((XVFB if window else []) + command, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, env=dict(os.environ, SDL_AUDIODRIVER="dummy",
                                                                          **({} if window else {"SDL_VIDEODRIVER": "dummy"})))
    pid = find_process(proc, name)
    start = time.monotonic()
    samples = []  # (wall seconds, cpu seconds, rss MB)
    try:
        while proc.poll() is None:
            samples.append((time.monotonic() - start, proc_cpu_seconds(pid), proc_rss_mb(pid)))
            time.sleep(0.2)
    except (FileNotFoundError, ProcessLookupError, TypeError):
        pass
    output = proc.communicate()[0]
    stats = STATS.search(output)
    if proc.returncode != 0 or not stats:
        sys.exit(f"menu_replay: {' '.join(command)} failed:\n{output}")
    begin = steady_wall if steady_wall is not None else (samples[-1][0] / 2 if samples else 0.0)
    steady = [s for s in samples if s[0] >= begin] or samples[-1:]
    cpu = (steady[-1][1] - steady[0][1]) / max(1e-3, steady[-1][0] - steady[0][0]) if steady else 0.0
    rss = max((s[2] for s in steady), default=0.0)
    return cpu, rss, float(stats.group(1)), float(stats.group(2))


def kelvor_command(build, screen, folder, data, seconds, headless, saves, record=None):
    script = os.path.join(folder, "script.txt")
    with open(script, "w") as f:
        f.write(SCREENS[screen]["script"])
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    if screen in saves:
        shots.write_save(os.path.join(data, "userdata.bin"), saves[screen])
    command = [os.path.join(build, "kelvor"), "--seed", "1", "--data-dir", data, "--script", script,
               "--seconds", str(seconds), "--stats", "--tracking", "deny"]
    if headless:
        command.append("--headless")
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


def run_seconds(screen):
    return SCREENS[screen]["record"] + RUN_AFTER_RECORD


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--before", help="an older build run in the same turns")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--modes", default="headless,window")
    parser.add_argument("--screens", default=",".join(SCREENS))
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    builds = ([("before", os.path.abspath(args.before))] if args.before else []) + [("screen", build)]
    replay = os.path.join(build, "bench", "quad_replay")
    os.environ["KELVOR_SAVE_KEY"] = shots.SAVE_KEY
    rows = []
    with tempfile.TemporaryDirectory(prefix="menu-replay-") as work:
        data = os.path.join(work, "data")
        names = args.screens.split(",")
        saves = prepared_saves(build, work, names)
        for mode in args.modes.split(","):
            window = mode == "window"
            for screen in names:
                recording = os.path.join(work, f"{mode}-{screen}")
                subprocess.run((XVFB if window else []) + kelvor_command(
                    build, screen, work, data, SCREENS[screen]["record"] + 0.5, not window, saves, recording),
                    check=True, capture_output=True, env=dict(os.environ, SDL_AUDIODRIVER="dummy",
                                                              **({} if window else {"SDL_VIDEODRIVER": "dummy"})))
                # In a window game time is wall time; headless it runs as fast as frames are drawn, so
                # the second half of the run counts.
                steady = SCREENS[screen]["steady"] if window else None
                seconds = run_seconds(screen)
                results = {name: [] for name, _ in builds + [("replay", None)]}
                for _ in range(args.rounds):
                    for name, program in builds:
                        results[name].append(measure(kelvor_command(program, screen, work, data, seconds,
                                                                    not window, saves), "kelvor", window, steady))
                    replay_seconds = seconds - (steady or 0.0) if window else seconds / 2
                    results["replay"].append(measure([replay, recording, "--seconds", str(replay_seconds)]
                                                     + (["--window"] if window else []), "quad_replay", window, 1.0))
                medians = {name: [statistics.median(v) for v in zip(*runs)] for name, runs in results.items()}
                rows.append((screen, mode, medians))
                print_row(*rows[-1], file=sys.stderr)
    print(f"{'screen':14} {'mode':9} {'':15} {'cpu/s':>7} {'p50 ms':>7} {'p90 ms':>7} {'RSS MB':>7}")
    for row in rows:
        print_row(*row)


def print_row(screen, mode, medians, file=sys.stdout):
    lines = list(medians.items())
    lines.append(("screen/replay", ratios(medians["screen"], medians["replay"])))
    if "before" in medians:
        lines.append(("screen/before", ratios(medians["screen"], medians["before"])))
    for name, values in lines:
        cpu, rss, p50, p90 = values
        # Headless runs draw as fast as they can: a whole core, whatever they draw.
        cpu_text = "      -" if mode == "headless" else f"{cpu:7.2f}" if "/" in name else f"{cpu * 100:6.0f}%"
        print(f"{screen:14} {mode:9} {name:15} {cpu_text} {p50:7.2f} {p90:7.2f} {rss:7.1f}", file=file)


def ratios(values, bases):
    return [v / b if b else float("nan") for v, b in zip(values, bases)]


if __name__ == "__main__":
    main()
