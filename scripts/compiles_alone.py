#!/usr/bin/env python3
"""Compiles each source file of a compile_commands.json alone, and each header of the source tree
alone, with the front end only (-fsyntax-only), side by side. A header is compiled as the only include
of an otherwise empty file, with the flags of a source in the nearest folder, unless a source with
those flags includes it first: that source's job compiles it alone already. A source with a header
of its own (the same name beside it) must include it first, so that every such header is checked
that way. Whatever the compiler says fails the file, and so does a source whose first include is not
its own header; prints each failure and exits 1 when a file failed.

Most files begin with the engine's umbrella header: their first includes, followed into the project's
own headers, reach it before any other text but standard headers and the test frameworks. With
Clang, such a file reads the umbrella header (after those frameworks) precompiled once with its very
flags, in place of parsing it again: the same declarations in the same state, as standard headers
may come in any order, at a fraction of the cost. A file that says anything else first is compiled
as it is.

Usage: compiles_alone.py COMPILE_COMMANDS SOURCE_DIR [JOBS]
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HEADER_SUFFIXES = (".h", ".hpp")
# Build trees (build/, build-asan/ ...) and git's own folder.
SKIPPED_FOLDERS = ("build", ".git")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"]', re.M)
PRAGMA_ONCE = re.compile(r"^[ \t]*#[ \t]*pragma[ \t]+once[ \t]*$")
# The engine's umbrella header, which nearly every file above the engine reads first, and the test
# frameworks that tests read before it: precompiled once for all the files they begin.
UMBRELLA = os.path.join("engine", "cocos2d.h")
TEST_FRAMEWORKS = ("gtest/gtest.h", "gmock/gmock.h")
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
    """The flags of a source in the folder nearest the header's: the one sharing the longest path, and
    of those the one least deep (the header's own folder before a subfolder's)."""
    folder = os.path.dirname(header)

    def shared_path(candidate):
        return len(os.path.commonpath([folder, candidate])), -len(candidate), candidate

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


def resolve(including, quoted, name, flags):
    """The file an include names, or that name as written when no folder holds it."""
    folders = ([os.path.dirname(including)] if quoted else []) + search_folders(flags, quoted)
    for folder in folders:
        candidate = os.path.join(folder, name)
        if os.path.isfile(candidate):
            return os.path.realpath(candidate)
    return name


def text_of(path):
    with open(path, encoding="utf-8", errors="replace") as file:
        return COMMENT.sub("", file.read())


def first_include(source, flags):
    """The file the source's first include names (see resolve), None when it includes nothing."""
    match = INCLUDE.search(text_of(source))
    return resolve(source, match.group(1) == '"', match.group(2), flags) if match else None


def leading_includes(path):
    """(quoted, name) of each include the file begins with, before any other text but #pragma once."""
    found = []
    for line in text_of(path).splitlines():
        if not line.strip() or PRAGMA_ONCE.match(line):
            continue
        match = INCLUDE.match(line)
        if not match:
            break
        found.append((match.group(1) == '"', match.group(2)))
    return found


def frameworks_before_umbrella(path, flags, source_dir, seen=None):
    """The test frameworks a file's text reads before the engine's umbrella header, when it begins with
    nothing else but standard headers and the beginnings of the project's own headers that way too;
    None when some other text or header comes first, or the umbrella header never does."""
    seen = set() if seen is None else seen
    umbrella = os.path.join(source_dir, UMBRELLA)
    frameworks = []
    for quoted, name in leading_includes(path):
        found = resolve(path, quoted, name, flags)
        if found == umbrella:
            return frameworks
        if found in seen:
            continue
        seen.add(found)
        if name in TEST_FRAMEWORKS and not quoted:
            frameworks.append(name)
        elif found.startswith(source_dir + os.sep):
            inner = frameworks_before_umbrella(found, flags, source_dir, seen)
            return None if inner is None else frameworks + inner
        elif quoted or "." in name:
            return None
    return None


def header_of(source):
    """The source's own header: the same name beside it, if there is one."""
    stem = os.path.splitext(source)[0]
    return next((stem + suffix for suffix in HEADER_SUFFIXES if os.path.isfile(stem + suffix)), None)


def jobs(entries, source_dir):
    """(file, flags, inputs, text on the standard input) for each source, then for each header that no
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
        all_jobs.append((source, flags, [source], None))
        first = first_include(source, flags)
        included_first.setdefault(first, []).append(flags)
        header = header_of(source)
        if header is not None and first != os.path.realpath(header):
            out_of_order.append((source, header, first))
    for header in own_headers(source_dir):
        flags = flags_for_header(header, flags_by_folder)
        if flags not in included_first.get(os.path.realpath(header), []):
            all_jobs.append((header, flags, ["-x", "c++", "-"], f'#include "{header}"\n'))
    return all_jobs, out_of_order


def prefixes(all_jobs, source_dir):
    """For each job, what a precompiled header may stand for at its start: (flags, test frameworks),
    or None. Only Clang's precompiled headers are used, and only where two jobs or more share one."""
    found = []
    for name, flags, _, _ in all_jobs:
        clang = "clang" in os.path.basename(flags[0])
        frameworks = frameworks_before_umbrella(name, flags, source_dir) if clang else None
        found.append(None if frameworks is None else (tuple(flags), tuple(frameworks)))
    shared = {prefix for prefix in found if prefix is not None and found.count(prefix) > 1}
    return [prefix if prefix in shared else None for prefix in found]


def precompile(prefix, path, source_dir):
    """Builds the precompiled header; its path, or None when the compiler said anything."""
    flags, frameworks = prefix
    text = "".join(f"#include <{name}>\n" for name in frameworks)
    text += f'#include "{os.path.join(source_dir, UMBRELLA)}"\n'
    command = [word for word in flags if word != "-fsyntax-only"] + ["-x", "c++-header", "-", "-o", path]
    result = subprocess.run(command, input=text, capture_output=True, text=True)
    return path if result.returncode == 0 and not (result.stdout + result.stderr).strip() else None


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
    job_prefixes = prefixes(all_jobs, source_dir)
    wanted = sorted(set(job_prefixes) - {None})
    with tempfile.TemporaryDirectory(dir=os.path.dirname(os.path.abspath(commands_path))) as folder, \
            ThreadPoolExecutor(max_workers=workers) as pool:
        paths = [os.path.join(folder, f"{index}.pch") for index in range(len(wanted))]
        built = dict(zip(wanted, pool.map(precompile, wanted, paths, [source_dir] * len(wanted))))
        commands = []
        for (name, flags, inputs, text), prefix in zip(all_jobs, job_prefixes):
            pch = ["-include-pch", built[prefix]] if built.get(prefix) else []
            commands.append((name, flags + pch + inputs, text))
        for name, code, output in pool.map(compile_one, commands):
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
