#!/usr/bin/env python3
"""Compiles each source file of a compile_commands.json alone, and each header of the source tree
alone, with the front end only (-fsyntax-only), side by side. A header is compiled as the only
include of an otherwise empty file, with the flags of a source in the nearest folder. Whatever the
compiler says fails the file; prints each failure and exits 1 when a file failed.

Usage: compiles_alone.py COMPILE_COMMANDS SOURCE_DIR [JOBS]
"""
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HEADER_SUFFIXES = (".h", ".hpp")
# Build trees (build/, build-asan/ ...) and git's own folder.
SKIPPED_FOLDERS = ("build", ".git")


def front_end_only(command, source):
    """The compile command with its output dropped: it checks and writes nothing."""
    words = shlex.split(command)
    kept = []
    skip_next = False
    for word in words:
        if skip_next:
            skip_next = False
        elif word in ("-o", "-c"):
            skip_next = word == "-o"
        elif word != source:
            kept.append(word)
    return kept + ["-fsyntax-only"]


def own_headers(source_dir):
    headers = []
    for root, dirs, files in os.walk(source_dir):
        relative = os.path.relpath(root, source_dir)
        if relative.split(os.sep)[0].startswith(SKIPPED_FOLDERS):
            dirs.clear()
            continue
        headers += [os.path.join(root, name) for name in files if name.endswith(HEADER_SUFFIXES)]
    return sorted(headers)


def flags_for_header(header, flags_by_folder):
    """The flags of a source in the folder nearest the header's: the one sharing the longest path."""
    folder = os.path.dirname(header)

    def shared_path(candidate):
        return len(os.path.commonpath([folder, candidate])), candidate

    return flags_by_folder[max(flags_by_folder, key=shared_path)]


def jobs(entries, source_dir):
    """(file, command, text on the standard input) for each source, then for each header."""
    flags_by_folder = {}
    for entry in entries:
        source = entry["file"]
        flags = front_end_only(entry["command"], source)
        flags_by_folder.setdefault(os.path.dirname(source), flags)
        yield source, flags + [source], None
    for header in own_headers(source_dir):
        flags = flags_for_header(header, flags_by_folder)
        yield header, flags + ["-x", "c++", "-"], f'#include "{header}"\n'


def compile_one(job):
    name, command, text = job
    stdin = subprocess.DEVNULL if text is None else None
    result = subprocess.run(command, input=text, stdin=stdin, capture_output=True, text=True)
    return name, result.returncode, result.stdout + result.stderr


def main():
    commands_path, source_dir = sys.argv[1], os.path.realpath(sys.argv[2])
    workers = int(sys.argv[3]) if len(sys.argv) > 3 else os.cpu_count()
    with open(commands_path) as file:
        entries = [entry for entry in json.load(file) if entry["file"].startswith(source_dir + os.sep)]
    # Each source appears once however many targets compile it.
    entries = list({entry["file"]: entry for entry in entries}.values())
    all_jobs = list(jobs(entries, source_dir))
    failed = []
    with ThreadPoolExecutor(max_workers=workers) as pool:
        for name, code, output in pool.map(compile_one, all_jobs):
            if code != 0 or output.strip():
                failed.append(name)
                print(f"--- {os.path.relpath(name, source_dir)}\n{output}", end="", flush=True)
    print(f"{len(all_jobs) - len(failed)} of {len(all_jobs)} files compile alone")
    if failed:
        print("failed alone:", *sorted(os.path.relpath(name, source_dir) for name in failed), sep="\n  ")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
