"""Lists every resource name that the game's sources ask for and the generator does not make.

Scans string literals that end in a resource extension; a literal with printf conversions
("Game/Cat%d.png") must match at least one made name. Names listed in the allowance file
(one per line, '#' comments) may be missing: files the game probes for but does not need.

Also finds the keys the sources ask of text tables: literal keys given to the localized-text
lookup, directly or through small helpers that pass a parameter on to it, in the same file or in the
source of a header the file includes.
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


def language_gaps(index: dict, root: str, folders, picture_suffixes, sheet_suffixes):
    """[(path, line, name, missing suffixes)] of the names the sources build per language: a literal
    base of which some "<base>_<suffix>.png" frame is made needs every picture suffix, and a literal
    ending in "_" of which some "<literal><suffix>.plist" sheet is made needs every sheet suffix."""
    frames, files = set(index["frames"]), set(index["files"])
    out, seen = [], set()
    for path, line, name in _all_literals(root, folders):
        if name in seen:
            continue
        if any(f"{name}_{s}.png" in frames for s in picture_suffixes):
            missing = [s for s in picture_suffixes if f"{name}_{s}.png" not in frames]
        elif name.endswith("_") and any(f"{name}{s}.plist" in files for s in sheet_suffixes):
            missing = [s for s in sheet_suffixes if f"{name}{s}.plist" not in files]
        else:
            continue
        seen.add(name)
        if missing:
            out.append((path, line, name, missing))
    return out


def _all_literals(root, folders):
    for path, text in _sources(root, folders):
        for m in STRING.finditer(text):
            yield os.path.relpath(path, root), text.count("\n", 0, m.start()) + 1, m.group(1)


DEFAULT_TABLE = "Text/QVLocalizedText.plist"
LOOKUP = "getString"  # QVLocalizedString::getString(key, table)
STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
TABLE_CONSTANT = re.compile(r'\b(\w+)\s*=\s*"([^"]+\.plist)"')
INCLUDE = re.compile(r'#include\s+"([^"]+)"')
DEFINITION = re.compile(r'^[\w:<>*&\s]*?\b(\w+)\s*\(([^()]*)\)\s*(?:const\s*)?\{', re.M)
KEYWORDS = {"if", "for", "while", "switch", "return", "catch"}


def _arguments(text: str, start: int):
    """The comma-separated arguments of the call whose '(' is at start, and where the call ends."""
    depth, args, current, i = 0, [], "", start
    while i < len(text):
        ch = text[i]
        if ch == '"':
            m = STRING.match(text, i)
            current += m.group(0) if m else ch
            i = m.end() if m else i + 1
            continue
        if ch in "([{":
            depth += 1
            if depth > 1:
                current += ch
        elif ch in ")]}":
            depth -= 1
            if depth == 0:
                args.append(current.strip())
                return args, i + 1
            current += ch
        elif ch == "," and depth == 1:
            args.append(current.strip())
            current = ""
        else:
            current += ch
        i += 1
    return args, i


def _body(text: str, brace: int) -> str:
    depth = 0
    for i in range(brace, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[brace:i + 1]
    return text[brace:]


def _calls(text: str, name: str):
    """(arguments, offset) of each call of name in text."""
    for m in re.finditer(r"(?<![\w.])" + re.escape(name) + r"\s*\(", text):
        args, _ = _arguments(text, m.end() - 1)
        yield args, m.start()


def _sources(root, folders):
    for folder in folders:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if name.endswith(SOURCES):
                    path = os.path.join(dirpath, name)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        yield path, f.read()


def _table(path, args, table_at, table_of):
    """The table a call asks: a helper's own table, or the call's table argument (default when left out)."""
    if not isinstance(table_at, int):
        return table_at
    return table_of(path, args[table_at]) if len(args) > table_at else DEFAULT_TABLE


def text_keys(root: str, folders):
    """[(path, line, table, key)]: every literal key the sources ask of a text table."""
    files = dict(_sources(root, folders))
    constants = {path: dict(TABLE_CONSTANT.findall(text)) for path, text in files.items()}

    def table_of(path, expression):
        m = STRING.fullmatch(expression)
        if m:
            return m.group(1)
        seen, todo = set(), [path]
        while todo:  # the file, then the headers it includes
            p = todo.pop(0)
            if p in seen:
                continue
            seen.add(p)
            if expression in constants.get(p, {}):
                return constants[p][expression]
            for inc in INCLUDE.findall(files.get(p, "")):
                todo += [q for q in files if q.endswith("/" + inc)]
        return None

    def helpers_of(path, text, known):
        """The helpers of a file that pass a key on, grown from the ones it can call:
        name -> {(position of the key, table or position of the table)}."""
        helpers = {name: set(uses) for name, uses in known.items()}
        grew = True
        while grew:
            grew = False
            for d in DEFINITION.finditer(text):
                name = d.group(1)
                if name in KEYWORDS or name == LOOKUP:
                    continue
                params = [p.split()[-1].lstrip("*&") if p.split() else "" for p in d.group(2).split(",")]
                body = _body(text, d.end() - 1)
                for helper, uses in list(helpers.items()):
                    for key_at, table_at in list(uses):
                        for args, _ in _calls(body, helper):
                            if len(args) > key_at and args[key_at] in params:
                                use = (params.index(args[key_at]), _table(path, args, table_at, table_of))
                                if use not in helpers.setdefault(name, set()):
                                    helpers[name].add(use)
                                    grew = True
        return helpers

    lookup = {LOOKUP: {(0, 1)}}
    own = {path: helpers_of(path, text, lookup) for path, text in files.items()}

    def included_helpers(path):
        """The helpers with a table of their own from the sources of the headers a file includes."""
        found = {}
        for inc in INCLUDE.findall(files[path]):
            for source in files:
                if source.endswith("/" + os.path.splitext(inc)[0] + ".cpp") and source != path:
                    for name, uses in own[source].items():
                        fixed = {use for use in uses if isinstance(use[1], str)}
                        if name != LOOKUP and fixed:
                            found.setdefault(name, set()).update(fixed)
        return found

    out = []
    for path, text in files.items():
        helpers = helpers_of(path, text, {**lookup, **included_helpers(path)})
        for helper, uses in helpers.items():
            for key_at, table_at in uses:
                for args, offset in _calls(text, helper):
                    keys = STRING.findall(args[key_at]) if len(args) > key_at else []
                    if keys:
                        table = _table(path, args, table_at, table_of)
                        line = text.count("\n", 0, offset) + 1
                        out += [(os.path.relpath(path, root), line, table, key) for key in keys]
    return sorted(set(out))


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
