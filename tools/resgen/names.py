"""Lists every resource name that the game's sources ask for and the generator does not make.

Scans string literals that end in a resource extension; a literal with printf conversions
("Game/Cat%d.png") must match at least one made name. Names listed in the allowance file
(one per line, '#' comments) may be missing: files the game probes for but does not need.
"""
from __future__ import annotations

import argparse
import json
import os
import re
import sys

EXTENSIONS = ("png", "plist", "pvr.ccz", "webp", "mp3", "json", "atlas", "ExportJson", "ttf", "ttc")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)+\.(?:' + "|".join(re.escape(e) for e in EXTENSIONS) + r'))"')
CONVERSION = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?(?:l|ll|z)?[dis]")
SOURCES = (".cpp", ".h", ".hpp", ".cc")


def literals(root: str, folders):
    for folder in folders:
        base = os.path.join(root, folder)
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for line_no, line in enumerate(f, 1):
                        for m in LITERAL.finditer(line):
                            yield os.path.relpath(path, root), line_no, m.group(1)


def pattern(literal: str):
    """A regex for a name with printf conversions, or None for a plain name."""
    if not CONVERSION.search(literal):
        return None
    parts = CONVERSION.split(literal)
    convs = CONVERSION.findall(literal)
    rx = ""
    for i, part in enumerate(parts):
        rx += re.escape(part)
        if i < len(convs):
            rx += r"-?\d+" if convs[i][-1] in "di" else r".+"
    return re.compile("^" + rx + "$")


def missing(index: dict, root: str, folders, allowed=()):
    known = set(index["files"]) | set(index["frames"])
    out = []
    for path, line, name in literals(root, folders):
        if name in allowed:
            continue
        rx = pattern(name)
        found = any(rx.match(k) for k in known) if rx else name in known
        if not found:
            out.append((path, line, name))
    return out


def main(argv=None) -> int:
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--index", required=True, help="index.json written by the generator")
    ap.add_argument("--root", required=True, help="the repository")
    ap.add_argument("--allow", help="file of names that may be missing")
    ap.add_argument("folders", nargs="+", help="source folders to scan, relative to the root")
    args = ap.parse_args(argv)
    with open(args.index, encoding="utf-8") as f:
        index = json.load(f)
    allowed = set()
    if args.allow and os.path.exists(args.allow):
        with open(args.allow, encoding="utf-8") as f:
            allowed = {ln.split("#")[0].strip() for ln in f} - {""}
    gaps = missing(index, args.root, args.folders, allowed)
    for path, line, name in gaps:
        print(f"{path}:{line}: resource not generated: {name}")
    return 1 if gaps else 0


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    sys.exit(main())
