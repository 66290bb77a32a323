#!/usr/bin/python3
"""Plays whole stages on the real program, headless, and reports its frame times.

For each seed: the program starts once to make a new game (saved on exit), the stage is planned on
that board (always the largest group, until no group is left), and the program plays the plan from
a --script with --stats. The saved game afterwards must hold the planned score, and the planned board
unless the stage was cleared (the next stage's board has replaced it), so a plan that fell out of
step with the board is reported rather than measured.

  bench/board_stage.py [--build BUILD] [--seeds 1,2,3] [--budget-ms 16.7]

Prints the program's frame statistics (--stats) per stage; exits 1 when a stage's p99 frame time is
over the budget (one 60 fps frame by default) or a plan went wrong.
"""
import argparse
import base64
import json
import math
import os
import plistlib
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "quoveras", "tools"))
import userdata_file  # noqa: E402

SAVE_KEY = "board-stage-bench"
COLUMNS = ROWS = 10

# The board's layout at the default 540 x 960 frame (docs/script-format.md).
SCALE = 1.125
FRAME_HEIGHT = 960
BOARD_X, BOARD_Y = 2.0, 86.875
CELL = 47.75

# A new player's start: collect the welcome gift on the main menu, then start a new game. A run with
# the same seed and the same start deals the same board, so a short first run shows the board to plan
# for. Then the fade to the play screen, its stage banner and the board's entrance.
START = "4.0 tap 270 598\n8.0 tap 270 453\n"
NEW_GAME_AT = 8.0
FADE = 0.5
BANNER = 3.1
STAGE_ONE_TARGET = 1000

# The board's timing: pops 0.12 s apart, a lift then a fall under gravity, 0.2 s per closed column,
# the stage-end blink and the bonus bursts.
GRAVITY = 2.25 / 1.6 * 2000
LIFT_TIME, LIFT_HEIGHT = 0.1, 15.0
BOARD_OPEN = NEW_GAME_AT + FADE + BANNER + 2.0
SELECT_TO_POP = 0.25
SETTLE_MARGIN = 0.2


def cell_point(column, row):
    x = SCALE * (BOARD_X + CELL * column + CELL / 2)
    y = FRAME_HEIGHT - SCALE * (BOARD_Y + CELL * row + CELL / 2)
    return f"{x:.2f} {y:.2f}"


def run_program(build, args, env):
    result = subprocess.run([os.path.join(build, "kelvor"), "--headless"] + args, env=env, capture_output=True,
                            text=True)
    if result.returncode != 0:
        sys.exit(f"kelvor {' '.join(args)} failed ({result.returncode}):\n{result.stderr}")
    return result.stdout


def saved_game(data_dir):
    with open(os.path.join(data_dir, "userdata.bin"), "rb") as f:
        root = plistlib.load(f, fmt=plistlib.FMT_XML)
    cipher = base64.b64decode(root[userdata_file.ARCHIVE_KEY])
    document = json.loads(userdata_file.rc4(SAVE_KEY.encode(), cipher))
    game = document["gameUser"]["CodingValue"]["currentGame"]["CodingValue"]
    board = {}
    for cell in game["Stars"].values():
        star = cell["CodingValue"]
        board[(star["posX"], star["posY"])] = star["starValue"]
    return board, game["score"]


def groups(board):
    seen, found = set(), []
    for start in sorted(board):
        if start in seen:
            continue
        seen.add(start)
        group, stack = [], [start]
        while stack:
            c, r = stack.pop()
            group.append((c, r))
            for n in ((c - 1, r), (c + 1, r), (c, r + 1), (c, r - 1)):
                if n not in seen and board.get(n) == board[start]:
                    seen.add(n)
                    stack.append(n)
        if len(group) > 1:
            found.append(group)
    return found


def remove(board, group):
    """Takes a group off the board, lets cats fall and columns close; returns the time it takes."""
    for cell in group:
        del board[cell]
    longest_fall = 0.0
    for column in range(COLUMNS):
        gap = 0
        for row in range(ROWS):
            if (column, row) not in board:
                gap += 1
            elif gap:
                board[(column, row - gap)] = board.pop((column, row))
                distance = LIFT_HEIGHT + gap * CELL
                longest_fall = max(longest_fall, LIFT_TIME + math.sqrt(2 * distance / GRAVITY))
    empty, longest_shift = 0, 0
    for column in range(COLUMNS):
        cells = [(c, r) for (c, r) in board if c == column]
        if not cells:
            empty += 1
        elif empty:
            longest_shift = empty
            for c, r in sorted(cells):
                board[(c - empty, r)] = board.pop((c, r))
    return len(group) * 0.12 - 0.1 + longest_fall + 0.2 * longest_shift


def plan(board):
    """The script of a stage and what it should end with: the board and the score."""
    board = dict(board)
    lines, score, time = [], 0, BOARD_OPEN
    while True:
        found = groups(board)
        if not found:
            break
        group = max(found, key=len)
        column, row = group[0]
        lines.append(f"{time:.3f} tap {cell_point(column, row)}")
        lines.append(f"{time + SELECT_TO_POP:.3f} tap {cell_point(column, row)}")
        score += 5 * len(group) ** 2
        time += SELECT_TO_POP + remove(board, group) + SETTLE_MARGIN
    left = len(board)
    score += max(0, 2000 - 20 * left * left)
    end = time + 0.7 + 0.2 * min(left, 10) + 0.5
    return "\n".join(lines) + "\n", board, score, end


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--seeds", default="1,2,3")
    parser.add_argument("--budget-ms", type=float, default=1000.0 / 60)
    options = parser.parse_args()
    env = dict(os.environ, KELVOR_SAVE_KEY=SAVE_KEY, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    failures, worst_p99 = 0, 0.0
    for seed in options.seeds.split(","):
        with tempfile.TemporaryDirectory(prefix="kelvor-bench-") as work:
            probe, data = os.path.join(work, "probe"), os.path.join(work, "data")
            start_file = os.path.join(work, "start.txt")
            with open(start_file, "w") as f:
                f.write(START)
            run_program(options.build, ["--seed", seed, "--data-dir", probe, "--script", start_file,
                                        "--seconds", str(NEW_GAME_AT + 1)], env)
            start_board, _ = saved_game(probe)
            script, final_board, final_score, seconds = plan(start_board)
            script_file = os.path.join(work, "stage.txt")
            with open(script_file, "w") as f:
                f.write(START + script)
            stats = run_program(options.build, ["--seed", seed, "--data-dir", data, "--script", script_file,
                                                "--seconds", f"{seconds:.3f}", "--stats"], env).strip()
            board, score = saved_game(data)
            in_step = score == final_score and (score >= STAGE_ONE_TARGET or board == final_board)
            failures += not in_step
            p99 = float(re.search(r"p99 ([0-9.]+)", stats).group(1))
            worst_p99 = max(worst_p99, p99)
            print(f"seed {seed}: {script.count(chr(10)) // 2} pops, {len(final_board)} cats left, score {score}"
                  f"{'' if in_step else f' (planned {final_score}: the plan fell out of step)'}")
            print(f"  {stats}")
    print(f"worst p99 {worst_p99:.3f} ms against a budget of {options.budget_ms:.1f} ms")
    return 1 if failures or worst_p99 > options.budget_ms else 0


if __name__ == "__main__":
    sys.exit(main())
