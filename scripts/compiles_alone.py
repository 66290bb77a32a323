#!/usr/bin/env python3
"""Compiles each source file of a compile_commands.json alone, and each header of the source tree
alone, with the front end only (-fsyntax-only), side by side. A header is compiled as the only include
of an otherwise empty file, with the flags of a source in the nearest folder, unless a source with
those flags includes it first: that source's job compiles it alone already. A source with a header
of its own (the same name beside it) must include it first, so that every such header is checked
that way. Whatever the compiler says fails the file, and so does a source whose first include is not
its own header; prints each failure and exits 1 when a file failed.

Usage: compiles_alone.py COMPILE_COMMANDS SOURCE_DIR [JOBS]
"""
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HEADER_SUFFIXES = (".h", ".hpp")
# Build trees (build/, build-asan/ ...) and git's own folder.
SKIPPED_FOLDERS = ("build", ".git")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"]', re.M)
# The compiler's order of search: a quoted name in the file's own folder first, then these.
SEARCH_FLAGS = ("-iquote", "-I", "-isystem")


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


def search_folders(flags, quoted):
    """The folders an include is looked for in, as the compiler looks: -iquote only for a quoted name."""
    found = {flag: [] for flag in SEARCH_FLAGS}
    for index, word in enumerate(flags):
        for flag in SEARCH_FLAGS:
            if word == flag and index + 1 < len(flags):
                found[flag].append(flags[index + 1])
            elif word.startswith(flag) and len(word) > len(flag):
                found[flag].append(word[len(flag) :])
    order = SEARCH_FLAGS if quoted else SEARCH_FLAGS[1:]
    return [folder for flag in order for folder in found[flag]]


def first_include(source, flags):
    """The file the source's first include names, or that name as written when no folder holds it."""
    with open(source, encoding="utf-8", errors="replace") as file:
        match = INCLUDE.search(COMMENT.sub("", file.read()))
    if not match:
        return None
    quoted, name = match.group(1) == '"', match.group(2)
    folders = ([os.path.dirname(source)] if quoted else []) + search_folders(flags, quoted)
    for folder in folders:
        candidate = os.path.join(folder, name)
        if os.path.isfile(candidate):
            return os.path.realpath(candidate)
    return name


def header_of(source):
    """The source's own header: the same name beside it, if there is one."""
    stem = os.path.splitext(source)[0]
    return next((stem + suffix for suffix in HEADER_SUFFIXES if os.path.isfile(stem + suffix)), None)


def jobs(entries, source_dir):
    """(file, command, text on the standard input) for each source, then for each header that no
    source with the header's own flags includes first; and (source, own header, first include) for
    each source whose own header is not its first include."""
    flags_by_folder = {}
    all_jobs = []
    # The flags of each source, by the file it includes first.
    included_first = {}
    out_of_order = []
    for entry in entries:
        source = entry["file"]
        flags = front_end_only(entry["command"], source)
        flags_by_folder.setdefault(os.path.dirname(source), flags)
        all_jobs.append((source, flags + [source], None))
        first = first_include(source, flags)
        included_first.setdefault(first, []).append(flags)
        header = header_of(source)
        if header is not None and first != os.path.realpath(header):
            out_of_order.append((source, header, first))
    for header in own_headers(source_dir):
        flags = flags_for_header(header, flags_by_folder)
        if flags not in included_first.get(os.path.realpath(header), []):
            all_jobs.append((header, flags + ["-x", "c++", "-"], f'#include "{header}"\n'))
    return all_jobs, out_of_order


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
    all_jobs, out_of_order = jobs(entries, source_dir)
    for source, header, first in out_of_order:
        written = os.path.relpath(first, source_dir) if first and os.path.isabs(first) else first
        print(f"--- {os.path.relpath(source, source_dir)}\nincludes first {written or 'nothing'}, not its own"
              f" header {os.path.relpath(header, source_dir)}", flush=True)
    failed = {source for source, _, _ in out_of_order}
    failed_alone = 0
    with ThreadPoolExecutor(max_workers=workers) as pool:
        for name, code, output in pool.map(compile_one, all_jobs):
            if code != 0 or output.strip():
                failed.add(name)
                failed_alone += 1
                print(f"--- {os.path.relpath(name, source_dir)}\n{output}", end="", flush=True)
    headers = len(all_jobs) - len(entries)
    print(f"{len(all_jobs) - failed_alone} of {len(all_jobs)} files compile alone ({len(entries)} sources, then"
          f" {headers} headers on their own: the others are the first include of a source)")
    if out_of_order:
        print(f"sources that do not include their own header first: {len(out_of_order)}")
    if failed:
        print("failed:", *sorted(os.path.relpath(name, source_dir) for name in failed), sep="\n  ")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
