"""Builders: turn one resolved manifest entry into its output files.

Each builder gets the entry and the output root and returns index facts about what it made
(frame names of sheets, sizes), which the name check and the tests read.
"""
from __future__ import annotations

import os
import plistlib
import shutil

from PIL import Image

from . import anim, audio, recipes, sheet, text
from .manifest import Task


def _out(root: str, rel: str) -> str:
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def _picture(entry: dict, size_cap: int | None = None) -> Image.Image:
    w, h = entry["size"]
    fn = recipes.get(entry["recipe"])
    args = {k: v for k, v in entry.get("args", {}).items() if k != "size_group"}
    if size_cap:
        args["size_cap"] = size_cap
    img = fn(w, h, **args)
    if getattr(fn, "free_width", False) and img.height == h and img.width <= w:
        return img.convert("RGBA")
    if img.size != (w, h):
        raise ValueError(f"{entry.get('name') or entry.get('path')}: recipe {entry['recipe']} made "
                         f"{img.size}, the manifest says {(w, h)}")
    return img.convert("RGBA")


def _group_key(frame: dict):
    args = frame.get("args", {})
    return (args["size_group"], args.get("locale")) if "size_group" in args else None


def group_letter_sizes(frames: list[dict]) -> dict:
    """The words of one size group (in one language) share a letter size: the largest at which each
    of them fits its picture."""
    sizes = {}
    for f in frames:
        key = _group_key(f)
        if key:
            args = {k: v for k, v in f["args"].items() if k != "size_group"}
            size = recipes.get(f["recipe"]).letter_size(*f["size"], **args)
            sizes[key] = min(sizes.get(key, size), size)
    return sizes


def build_sheet(e: dict, root: str) -> dict:
    caps = group_letter_sizes(e["frames"])
    frames = {f["name"]: _picture(f, caps.get(_group_key(f))) for f in e["frames"]}
    texture, info = sheet.pack(frames)
    tex_rel = os.path.join(os.path.dirname(e["plist"]), e["texture"])
    sheet.save_texture(texture, _out(root, tex_rel))
    with open(_out(root, e["plist"]), "wb") as f:
        f.write(sheet.plist_bytes(info, e["texture"], texture.size))
    return {"frames": {n: list(info[n]["sourceSize"]) for n in sorted(info)}, "texture": list(texture.size)}


def build_image(e: dict, root: str) -> dict:
    img = _picture(e)
    sheet.save_texture(img, _out(root, e["path"]))
    return {"size": list(img.size)}


def build_sound(e: dict, root: str) -> dict:
    signal = recipes.get(e["recipe"])(**e.get("args", {}))
    signal = audio.master(signal, e.get("level", -16.0))
    audio.write_mp3(signal, _out(root, e["path"]), e.get("bitrate", 128))
    return {"seconds": round(len(signal) / audio.SR, 3)}


def build_table(e: dict, root: str) -> dict:
    """A text table: key -> {entry: text}; every key must have every entry."""
    entries = e["entries"]
    table = e["content"]
    for key, texts in table.items():
        missing = [x for x in entries if x not in texts]
        if missing:
            raise ValueError(f"{e['source']}: {key} lacks {missing}")
    with open(_out(root, e["path"]), "wb") as f:
        plistlib.dump({k: {x: v[x] for x in entries} for k, v in table.items()}, f, fmt=plistlib.FMT_XML)
    return {"keys": sorted(table)}


def build_plist(e: dict, root: str) -> dict:
    with open(_out(root, e["path"]), "wb") as f:
        plistlib.dump(e["content"], f, fmt=plistlib.FMT_XML)
    return {}


def build_fonts(e: dict, root: str) -> dict:
    """Copies (or links, for the big collections) the font files and writes the font table."""
    for rel, source in e["files"].items():
        dest = _out(root, rel)
        if os.path.lexists(dest):
            os.remove(dest)
        if source.get("link"):
            os.symlink(source["from"], dest)
        else:
            shutil.copyfile(source["from"], dest)
    table = {name: {script: {"file": f, "index": i} for script, (f, i) in scripts.items()}
             for name, scripts in e["names"].items()}
    with open(_out(root, e["table"]), "wb") as f:
        plistlib.dump(table, f, fmt=plistlib.FMT_XML)
    return {"names": sorted(table)}


def build_skeleton(e: dict, root: str) -> dict:
    model = recipes.get(e["recipe"])(**e.get("args", {}))
    return anim.write_skeleton(model, *(_out(root, o) for o in e["outputs"]))


def build_armature(e: dict, root: str) -> dict:
    model = recipes.get(e["recipe"])(**e.get("args", {}))
    return anim.write_armature(model, *(_out(root, o) for o in e["outputs"]))


BUILDERS = {"sheet": build_sheet, "image": build_image, "sound": build_sound, "table": build_table,
            "plist": build_plist, "fonts": build_fonts, "skeleton": build_skeleton,
            "armature": build_armature}


def run(task: Task, root: str) -> dict:
    return BUILDERS[task.kind](task.entry, root)


def init_worker(recipes_dir: str, faces: dict):
    recipes.load(recipes_dir)
    text.configure(faces)
