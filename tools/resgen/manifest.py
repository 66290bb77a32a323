"""The manifest: every output file with what it is made of, read from resources/manifest/*.json.

Sections of a manifest file (all optional, merged over files):
  sheets     sprite sheets: plist, texture (next to the plist), frames [{name, recipe, size, args}];
             "languages": one sheet per language suffix, "{lang}" replaced in every string
  images     single pictures: path, recipe, size, args
  sounds     path, recipe, args, level (dBFS loudness), bitrate
  tables     text tables: path, source (JSON: key -> {entry: text}), entries
  plists     path, source (JSON written as an XML property list)
  fonts      font files to copy or link, the font-name table, the faces used for text images
  skeletons  skeleton animations (json + atlas + page image), made by a recipe
  armatures  armatures (ExportJson + sheets), made by a recipe
  styles     named text styles for text pictures
  strings    (in resources/text/strings.json) texts of text pictures by key and locale
An entry with "for": {"n": [1, 2]} stands for one entry per value, "{n}" replaced; the loop
"@languages" runs over every language suffix of pictures. Text pictures of one sheet whose args give
the same "size_group" share one letter size in each language (their recipe tells its letter size);
a group given by locale ({"en": null, "*": "row"}) leaves a picture out of it where it names none.
"""
from __future__ import annotations

import copy
import json
import os
import re

from .text import PICTURE_SUFFIXES, SUFFIX_LOCALE

SECTIONS = ("sheets", "images", "sounds", "tables", "plists", "skeletons", "armatures")


class Task:
    """One unit of work: makes one or more output files from one resolved manifest entry."""

    def __init__(self, kind: str, entry: dict, outputs: list[str]):
        self.kind, self.entry, self.outputs = kind, entry, outputs

    @property
    def id(self) -> str:
        return self.outputs[0]

    def key(self) -> str:
        return json.dumps({"kind": self.kind, "entry": self.entry}, sort_keys=True, ensure_ascii=False)


def _substitute(value, name, replacement):
    token = "{" + name + "}"
    if isinstance(value, str):
        if value == token:
            return replacement
        return value.replace(token, str(replacement))
    if isinstance(value, list):
        return [_substitute(v, name, replacement) for v in value]
    if isinstance(value, dict):
        return {_substitute(k, name, replacement): _substitute(v, name, replacement) for k, v in value.items()}
    return value


def expand(entries: list[dict]) -> list[dict]:
    """Unrolls "for" loops (nested loops unroll in key order)."""
    out = []
    for e in entries:
        loops = e.get("for")
        if not loops:
            out.append(e)
            continue
        rest = {k: v for k, v in e.items() if k != "for"}
        name = sorted(loops)[0]
        remaining = {k: v for k, v in loops.items() if k != name}
        values = PICTURE_SUFFIXES if loops[name] == "@languages" else loops[name]
        for value in values:
            item = _substitute(copy.deepcopy(rest), name, value)
            if remaining:
                item["for"] = remaining
            out.extend(expand([item]))
    return out


class Manifest:
    def __init__(self, resources_dir: str):
        self.root = resources_dir
        self.data = {s: [] for s in SECTIONS}
        self.styles: dict[str, dict] = {}
        self.fonts: dict = {}
        folder = os.path.join(resources_dir, "manifest")
        for file in sorted(os.listdir(folder)):
            if file.endswith(".json"):
                with open(os.path.join(folder, file), encoding="utf-8") as f:
                    doc = json.load(f)
                for s in SECTIONS:
                    self.data[s].extend(expand(doc.get(s, [])))
                self.styles.update(doc.get("styles", {}))
                if "fonts" in doc:
                    self.fonts = doc["fonts"]
        with open(os.path.join(resources_dir, "text", "strings.json"), encoding="utf-8") as f:
            self.strings = json.load(f)

    def source(self, rel: str) -> str:
        return os.path.join(self.root, rel)

    def _resolve_args(self, args: dict, locale: str | None) -> dict:
        """Puts the text and style of text pictures into the arguments, so the entry says all it needs."""
        args = dict(args)
        if "locale" in args:
            # a language-named image of a shared sheet gives its image-name suffix ("Ru", "Zh_tr")
            args["locale"] = SUFFIX_LOCALE.get(args["locale"], args["locale"])
        if "text_key" in args:
            key = args.pop("text_key")
            if key not in self.strings:
                raise KeyError(f"no string {key!r} in text/strings.json")
            loc = locale or args.get("locale", "en")
            if loc not in self.strings[key]:
                raise KeyError(f"string {key!r} has no {loc!r} text")
            args["text"] = self.strings[key][loc]
            args.setdefault("locale", loc)
        if isinstance(args.get("style"), str):
            args["style"] = self.styles[args["style"]]
        if isinstance(args.get("size_group"), dict):
            by_locale = args.pop("size_group")
            group = by_locale.get(locale or args.get("locale"), by_locale.get("*"))
            if group:
                args["size_group"] = group
        return args

    def _frame(self, frame: dict, locale: str | None) -> dict:
        frame = dict(frame)
        frame["args"] = self._resolve_args(frame.get("args", {}), locale)
        if locale:
            frame["args"]["locale"] = locale
        return frame

    def tasks(self) -> list[Task]:
        tasks = []
        for sheet in self.data["sheets"]:
            langs = sheet.get("languages")
            for lang in langs or [None]:
                s = _substitute(copy.deepcopy(sheet), "lang", lang) if lang else copy.deepcopy(sheet)
                s.pop("languages", None)
                locale = SUFFIX_LOCALE[lang] if lang else None
                s["frames"] = [self._frame(f, locale) for f in expand(s["frames"])]
                texture = os.path.join(os.path.dirname(s["plist"]), s["texture"])
                tasks.append(Task("sheet", s, [s["plist"], texture]))
        for image in self.data["images"]:
            e = dict(image)
            e["args"] = self._resolve_args(e.get("args", {}), e.get("args", {}).get("locale"))
            tasks.append(Task("image", e, [e["path"]]))
        for sound in self.data["sounds"]:
            tasks.append(Task("sound", sound, [sound["path"]]))
        for kind in ("tables", "plists"):
            for e in self.data[kind]:
                e = dict(e)
                with open(self.source(e["source"]), encoding="utf-8") as f:
                    e["content"] = json.load(f)
                tasks.append(Task(kind[:-1], e, [e["path"]]))
        if self.fonts:
            outs = [self.fonts["table"]] + sorted(self.fonts["files"])
            tasks.append(Task("fonts", self.fonts, outs))
        for kind in ("skeletons", "armatures"):
            for e in self.data[kind]:
                tasks.append(Task(kind[:-1], e, list(e["outputs"])))
        ids = [t.id for t in tasks]
        dupes = {i for i in ids if ids.count(i) > 1}
        if dupes:
            raise ValueError(f"outputs made twice: {sorted(dupes)}")
        return tasks

    def image_faces(self) -> dict[str, tuple[str, int]]:
        """Faces for text pictures, as system font files (the copies may not exist yet)."""
        files = self.fonts["files"]
        return {face: (files[path]["from"], index) for face, (path, index) in self.fonts["images"].items()}


def search_roots(path: str) -> list[str]:
    """Names by which the engine may ask for an output, given the search paths of the game."""
    names = [path]
    m = re.match(r"^(768x1280|768x1536|Sound|Font)/(.+)$", path)
    if m:
        names.append(m.group(2))
    return names
