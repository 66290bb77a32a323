"""Writers of the two animation formats (docs/animation-formats.md describes the subsets):
skeletons (Spine 3.6 JSON, a text atlas and its page picture) and cocostudio armatures
(.ExportJson with a sprite sheet)."""
from __future__ import annotations

import json
import math
import os

from PIL import Image

from . import sheet

FPS = 60  # armature frames per second


def _page(regions: dict[str, Image.Image]):
    """Packs whole (untrimmed) regions; returns (page image, {name: (x, y, w, h)})."""
    page, info = sheet.pack(regions, trim_borders=False)
    return page, {name: f["frame"] for name, f in info.items()}


def atlas_text(page_name: str, size, placed) -> str:
    lines = ["", page_name, f"size: {size[0]},{size[1]}", "format: RGBA8888", "filter: Linear,Linear",
             "repeat: none"]
    for name in sorted(placed):
        x, y, w, h = placed[name]
        lines += [name, "  rotate: false", f"  xy: {x}, {y}", f"  size: {w}, {h}", f"  orig: {w}, {h}",
                  "  offset: 0, 0", "  index: -1"]
    return "\n".join(lines) + "\n"


def _check_turns(steps, where):
    """Rotations interpolate the shorter way round, so a step of half a turn or more would be misread."""
    for a, b in zip(steps, steps[1:]):
        if abs(b - a) >= 180.0 - 1e-6:
            raise ValueError(f"{where}: rotation steps from {a} to {b}; split it below 180 degrees")


def write_skeleton(model: dict, json_path: str, atlas_path: str, page_path: str):
    """model: bones, slots, attachments {slot: {name: region attachment}}, regions {name: image},
    animations {name: {"bones": ..., "slots": ...}}, size (w, h)."""
    page, placed = _page(model["regions"])
    page.save(page_path, "PNG", compress_level=9)
    with open(atlas_path, "w", encoding="utf-8") as f:
        f.write(atlas_text(os.path.basename(page_path), page.size, placed))
    w, h = model["size"]
    doc = {
        "skeleton": {"hash": "", "spine": "3.6.53", "width": w, "height": h, "images": ""},
        "bones": model["bones"],
        "slots": model["slots"],
        "skins": {"default": model["attachments"]},
        "animations": model["animations"],
    }
    for name, anim in model["animations"].items():
        for bone_name, tl in anim.get("bones", {}).items():
            _check_turns([k["angle"] for k in tl.get("rotate", [])], f"{name}/{bone_name}")
    for slot in model["attachments"].values():
        for name in slot:
            if name not in placed:
                raise ValueError(f"attachment {name} has no region")
    with open(json_path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, sort_keys=True)
    return {"regions": sorted(placed), "animations": sorted(model["animations"])}


def frame(fi, x=0.0, y=0.0, scale=1.0, sx=None, sy=None, rotation=0.0, alpha=255, display=0, tween=True,
          blend="normal"):
    """One armature key frame. rotation in degrees, clockwise like a cocos node."""
    rad = math.radians(rotation)
    src, dst = (770, 1) if blend == "add" else (1, 771)
    return {"fi": fi, "dI": display, "x": round(x, 3), "y": round(y, 3),
            "cX": round(scale if sx is None else sx, 4), "cY": round(scale if sy is None else sy, 4),
            "kX": round(rad, 5), "kY": round(-rad, 5), "tweenFrame": tween, "twE": 0,
            "color": {"a": int(alpha), "r": 255, "g": 255, "b": 255}, "bd_src": src, "bd_dst": dst}


def write_armature(model: dict, export_path: str, plist_path: str, png_path: str):
    """model: name, bones [{name, parent, z, displays [frame names without '.png']}],
    movements {name: {duration, loop, bones {bone: [frame(...)]}}}, frames {frame name: image}."""
    texture, info = sheet.pack(model["frames"])
    texture.save(png_path, "PNG", compress_level=9)
    with open(plist_path, "wb") as f:
        f.write(sheet.plist_bytes(info, os.path.basename(png_path), texture.size))
    identity = {"x": 0.0, "y": 0.0, "cX": 1.0, "cY": 1.0, "kX": 0.0, "kY": 0.0}
    bones = []
    for b in model["bones"]:
        displays = []
        for d in b["displays"]:
            if d + ".png" not in model["frames"]:
                raise ValueError(f"{model['name']}: display {d} has no frame")
            displays.append({"name": d + ".png", "displayType": 0, "skin_data": [dict(identity)]})
        bones.append({"name": b["name"], "parent": b.get("parent", ""), "z": b.get("z", 0), "dI": -1,
                      "display_data": displays, **identity})
    movements = []
    for name, m in model["movements"].items():
        for bone_name, frames in m["bones"].items():
            _check_turns([math.degrees(f["kX"]) for f in frames if f["dI"] >= 0], f"{name}/{bone_name}")
        mov_bones = [{"name": bone, "dl": 0, "frame_data": frames} for bone, frames in m["bones"].items()]
        movements.append({"name": name, "dr": m["duration"], "lp": m["loop"], "to": 0, "drTW": m["duration"],
                          "twE": 0, "sc": 1.0, "mov_bone_data": mov_bones})
    doc = {
        "content_scale": 1.0,
        "armature_data": [{"name": model["name"], "strVersion": "1.6.0.0", "version": 1.6, "bone_data": bones}],
        "animation_data": [{"name": model["name"], "mov_data": movements}],
        "texture_data": [{"name": n[:-4], "width": img.width, "height": img.height, "pX": 0.5, "pY": 0.5,
                          "plistFile": os.path.basename(plist_path)} for n, img in sorted(model["frames"].items())],
        "config_file_path": [os.path.basename(plist_path)],
        "config_png_path": [os.path.basename(png_path)],
    }
    with open(export_path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, sort_keys=True)
    return {"frames": {n: list(img.size) for n, img in sorted(model["frames"].items())},
            "movements": sorted(model["movements"])}
