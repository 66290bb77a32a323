"""A small reader and renderer of the animation subsets of docs/animation-formats.md.

It poses skeletons and armatures at a given time exactly as that page describes and draws them,
for the tests (every file resolves and animates) and the contact sheets (film strips)."""
from __future__ import annotations

import json
import math
import os

import numpy as np
from PIL import Image

from . import sheet

# ------------------------------------------------------------------ maths


def matrix(x=0.0, y=0.0, a=1.0, b=0.0, c=0.0, d=1.0):
    """Affine map (x', y') = (a x + c y + x, b x + d y + y), y up."""
    return np.array([[a, c, x], [b, d, y], [0.0, 0.0, 1.0]])


def trs(x, y, rotation_ccw_deg, sx, sy):
    r = math.radians(rotation_ccw_deg)
    return matrix(x, y, sx * math.cos(r), sx * math.sin(r), -sy * math.sin(r), sy * math.cos(r))


def wrap_degrees(d):
    """The shorter way round: a difference brought into [-180, 180]."""
    return (d + 180.0) % 360.0 - 180.0


def _segment(keys, t, time_of):
    """(previous key, next key or None, fraction) for time t in sorted keys."""
    if t <= time_of(keys[0]):
        return keys[0], None, 0.0
    for a, b in zip(keys, keys[1:]):
        if time_of(a) <= t < time_of(b):
            return a, b, (t - time_of(a)) / (time_of(b) - time_of(a))
    return keys[-1], None, 0.0


# ------------------------------------------------------------------ skeletons (Spine 3.6 subset)


def read_atlas(path):
    """{region: (page image, (x, y, w, h))} of a text atlas."""
    with open(path, encoding="utf-8") as f:
        lines = [ln.rstrip("\n") for ln in f]
    regions, page, name = {}, None, None
    folder = os.path.dirname(path)
    i = 0
    while i < len(lines):
        ln = lines[i]
        if not ln.strip():
            page = None
        elif page is None:
            with Image.open(os.path.join(folder, ln.strip())) as im:
                page = im.convert("RGBA")
            i += 1
            while i < len(lines) and ":" in lines[i] and not lines[i].startswith(" "):
                i += 1
            continue
        elif not ln.startswith(" "):
            name = ln.strip()
            regions[name] = [page, [0, 0, 0, 0]]
        else:
            key, value = (s.strip() for s in ln.split(":", 1))
            nums = [int(v) for v in value.split(",")] if key in ("xy", "size") else None
            if key == "xy":
                regions[name][1][0:2] = nums
            elif key == "size":
                regions[name][1][2:4] = nums
            elif key == "rotate" and value != "false":
                raise ValueError("rotated regions are not in the subset")
        i += 1
    return {n: (p, tuple(r)) for n, (p, r) in regions.items()}


def _spine_value(timeline, t, kind):
    prev, nxt, f = _segment(timeline, t, lambda k: k["time"])
    if kind == "rotate":
        a0 = prev.get("angle", 0.0)
        if nxt is None or prev.get("curve") == "stepped":
            return a0
        return a0 + wrap_degrees(nxt.get("angle", 0.0) - a0) * f
    if kind == "color":
        c0 = int(prev["color"][6:8], 16) / 255
        if nxt is None or prev.get("curve") == "stepped":
            return c0
        return c0 + (int(nxt["color"][6:8], 16) / 255 - c0) * f
    default = 1.0 if kind == "scale" else 0.0
    v0 = (prev.get("x", default), prev.get("y", default))
    if nxt is None or prev.get("curve") == "stepped":
        return v0
    v1 = (nxt.get("x", default), nxt.get("y", default))
    return tuple(a + (b - a) * f for a, b in zip(v0, v1))


def spine_pose(doc, animation, t):
    """[(region name, world matrix of the region's unit square, alpha, additive)] in draw order."""
    anim = doc["animations"][animation]
    world = {}
    for b in doc["bones"]:
        tl = anim.get("bones", {}).get(b["name"], {})
        x, y = b.get("x", 0.0), b.get("y", 0.0)
        rot = b.get("rotation", 0.0)
        sx, sy = b.get("scaleX", 1.0), b.get("scaleY", 1.0)
        if "translate" in tl:
            dx, dy = _spine_value(tl["translate"], t, "translate")
            x, y = x + dx, y + dy
        if "rotate" in tl:
            rot += _spine_value(tl["rotate"], t, "rotate")
        if "scale" in tl:
            mx, my = _spine_value(tl["scale"], t, "scale")
            sx, sy = sx * mx, sy * my
        local = trs(x, y, rot, sx, sy)
        world[b["name"]] = world[b["parent"]] @ local if b.get("parent") else local
    draws = []
    skin = doc["skins"]["default"]
    for s in doc["slots"]:
        name = s.get("attachment")
        if not name:
            continue
        att = skin[s["name"]][name]
        alpha = int(s.get("color", "ffffffff")[6:8], 16) / 255
        ctl = anim.get("slots", {}).get(s["name"], {}).get("color")
        if ctl:
            alpha = _spine_value(ctl, t, "color")
        local = trs(att.get("x", 0.0), att.get("y", 0.0), att.get("rotation", 0.0),
                    att.get("scaleX", 1.0) * att["width"], att.get("scaleY", 1.0) * att["height"])
        draws.append((att.get("path", name), world[s["bone"]] @ local, alpha, s.get("blend") == "additive"))
    return draws


def load_skeleton(json_path, atlas_path):
    with open(json_path, encoding="utf-8") as f:
        doc = json.load(f)
    regions = read_atlas(atlas_path)
    pictures = {n: page.crop((x, y, x + w, y + h)) for n, (page, (x, y, w, h)) in regions.items()}
    return doc, pictures


# ------------------------------------------------------------------ armatures (cocostudio subset)


def armature_local(f):
    kx, ky = f.get("kX", 0.0), f.get("kY", 0.0)
    sx, sy = f.get("cX", 1.0), f.get("cY", 1.0)
    return matrix(f.get("x", 0.0), f.get("y", 0.0), sx * math.cos(ky), sx * math.sin(ky), sy * math.sin(kx),
                  sy * math.cos(kx))


def _armature_frame(frames, fno):
    prev, nxt, f = _segment(frames, fno, lambda k: k["fi"])
    out = dict(prev)
    if nxt is not None and prev.get("tweenFrame", True) and prev.get("dI", 0) >= 0 and nxt.get("dI", 0) >= 0:
        for k in ("x", "y", "cX", "cY"):
            out[k] = prev.get(k, 1.0 if k[0] == "c" else 0.0) + (nxt.get(k, 1.0 if k[0] == "c" else 0.0)
                                                                 - prev.get(k, 1.0 if k[0] == "c" else 0.0)) * f
        for k in ("kX", "kY"):
            d = math.radians(wrap_degrees(math.degrees(nxt.get(k, 0.0) - prev.get(k, 0.0))))
            out[k] = prev.get(k, 0.0) + d * f
        a0, a1 = prev.get("color", {}).get("a", 255), nxt.get("color", {}).get("a", 255)
        out["color"] = {"a": a0 + (a1 - a0) * f}
    return out


def armature_pose(doc, movement, fno):
    """[(frame name, world matrix of the picture's unit square, alpha, additive)] in z order."""
    bones = doc["armature_data"][0]["bone_data"]
    mov = next(m for m in doc["animation_data"][0]["mov_data"] if m["name"] == movement)
    if mov["lp"]:
        fno %= mov["dr"]
    tracks = {mb["name"]: sorted(mb["frame_data"], key=lambda k: k["fi"]) for mb in mov["mov_bone_data"]}
    world, draws = {}, []
    for b in bones:
        frames = tracks.get(b["name"])
        f = _armature_frame(frames, fno) if frames else {"dI": -1}
        local = armature_local(b) @ armature_local(f) if frames else armature_local(b)
        world[b["name"]] = world[b["parent"]] @ local if b.get("parent") else local
        di = f.get("dI", 0)
        if di < 0 or di >= len(b["display_data"]):
            continue
        draws.append((b.get("z", 0), b["display_data"][di]["name"], world[b["name"]],
                      f.get("color", {}).get("a", 255) / 255, f.get("bd_src") == 770 and f.get("bd_dst") == 1))
    draws.sort(key=lambda d: d[0])
    return [d[1:] for d in draws]


def load_armature(export_path):
    with open(export_path, encoding="utf-8") as f:
        doc = json.load(f)
    folder = os.path.dirname(export_path)
    frames = {}
    for plist in doc["config_file_path"]:
        frames.update(sheet.read_sheet(os.path.join(folder, plist))[1])
    return doc, frames


def armature_sized(draws, frames, px_per_unit=1.6):
    """Armature pictures are frames of art pixels: their size in units is pixels / 1.6."""
    out = []
    for name, m, alpha, add in draws:
        img = frames[name]
        out.append((name, m @ matrix(a=img.width / px_per_unit, d=img.height / px_per_unit), alpha, add))
    return out


# ------------------------------------------------------------------ drawing

BACKDROP = (58, 40, 96)  # a dark purple like the game's panels


def extent(poses):
    """(centre, size) in units of the square that holds every posed picture of the poses."""
    xs, ys = [], []
    for draws in poses:
        for _, m, _, _ in draws:
            for u, v in ((-0.5, -0.5), (0.5, -0.5), (-0.5, 0.5), (0.5, 0.5)):
                p = m @ np.array([u, v, 1.0])
                xs.append(p[0])
                ys.append(p[1])
    if not xs:
        return (0.0, 0.0), 100.0
    return ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2), max(max(xs) - min(xs), max(ys) - min(ys), 1.0)


def render(draws, pictures, box_units, size_px, centre=(0.0, 0.0)):
    """Draws posed pictures into a size_px square showing box_units design units around centre."""
    scale = size_px / box_units
    canvas = np.empty((size_px, size_px, 3), dtype=np.float64)
    canvas[...] = np.array(BACKDROP) / 255
    ox, oy = size_px / 2 - scale * centre[0], size_px / 2 + scale * centre[1]
    # unit square [-0.5, 0.5]^2 (y up) -> picture pixels
    for name, m, alpha, additive in draws:
        img = pictures[name]
        w, h = img.size
        # screen (y down) <- units: X = ox + scale * x, Y = oy - scale * y
        screen = np.array([[scale, 0, ox], [0, -scale, oy], [0, 0, 1]]) @ m
        pic_to_unit = matrix(-0.5, 0.5, 1.0 / w, 0.0, 0.0, -1.0 / h)  # picture pixel (x, y down) -> unit square
        full = screen @ pic_to_unit
        try:
            inv = np.linalg.inv(full)
        except np.linalg.LinAlgError:
            continue
        layer = img.transform((size_px, size_px), Image.AFFINE, tuple(inv[0]) + tuple(inv[1]), Image.BILINEAR)
        src = np.asarray(layer, dtype=np.float64) / 255
        a = src[..., 3:4] * alpha
        if additive:
            canvas += src[..., :3] * a
        else:
            canvas = src[..., :3] * a + canvas * (1 - a)
    return Image.fromarray(np.round(np.clip(canvas, 0, 1) * 255).astype(np.uint8), "RGB")


def skeleton_duration(doc, animation):
    times = [0.0]
    for group in doc["animations"][animation].values():
        for timelines in group.values():
            for keys in timelines.values():
                times += [k["time"] for k in keys]
    return max(times)


def film_strips(path, count=8, size_px=150):
    """[(title, [(label, picture)])] for every animation of a skeleton (.json) or armature (.ExportJson)."""
    strips = []
    if path.endswith(".ExportJson"):
        doc, pictures = load_armature(path)
        for mov in doc["animation_data"][0]["mov_data"]:
            frames = [round(i * (mov["dr"] - 1) / (count - 1)) for i in range(count)]
            poses = [armature_sized(armature_pose(doc, mov["name"], f), pictures) for f in frames]
            centre, box = extent(poses)
            strips.append((f"{os.path.basename(path)}: movement {mov['name']} ({mov['dr']} frames)",
                           [(f"frame {f}", render(p, pictures, box * 1.05, size_px, centre))
                            for f, p in zip(frames, poses)]))
    else:
        doc, pictures = load_skeleton(path, path[:-5] + ".atlas")
        for name in doc["animations"]:
            end = skeleton_duration(doc, name)
            times = [end * i / (count - 1) for i in range(count)]
            poses = [spine_pose(doc, name, t) for t in times]
            centre, box = extent(poses)
            strips.append((f"{os.path.basename(path)}: animation {name} ({end:.2f} s)",
                           [(f"t={t:.2f}s", render(p, pictures, box * 1.05, size_px, centre))
                            for t, p in zip(times, poses)]))
    return strips
