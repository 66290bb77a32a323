"""Sprite sheets: packing frames into one texture and the cocos2d-x plist (format 2) around it."""
from __future__ import annotations

import os
import plistlib
import re

from PIL import Image

from . import ccz

PADDING = 2


def trim(img: Image.Image):
    """Crops fully transparent borders; returns (cropped, left, top). Empty images keep one pixel."""
    box = img.getchannel("A").getbbox() or (0, 0, 1, 1)
    return img.crop(box), box[0], box[1]


def _shelf_pack(sizes, width):
    """Places rectangles (already sorted tallest first) in rows; returns positions and height used."""
    x = y = row_h = 0
    pos = []
    for w, h in sizes:
        if x + w > width and x > 0:
            y += row_h + PADDING
            x = row_h = 0
        pos.append((x, y))
        x += w + PADDING
        row_h = max(row_h, h)
    return pos, y + row_h


def _pow2(n):
    p = 1
    while p < n:
        p *= 2
    return p


def pack(frames: dict[str, Image.Image], trim_borders: bool = True):
    """Packs named frames; returns (texture, {name: frame info}), trimmed unless told not to, never rotated."""
    trimmed = {name: (trim(img) if trim_borders else (img, 0, 0)) + (img.size,) for name, img in frames.items()}
    order = sorted(trimmed, key=lambda n: (-trimmed[n][0].height, -trimmed[n][0].width, n))
    sizes = [trimmed[n][0].size for n in order]
    widest = max(w for w, _ in sizes)
    area = sum((w + PADDING) * (h + PADDING) for w, h in sizes)
    best = None
    width = _pow2(widest)
    while width <= 4096:
        pos, used_h = _shelf_pack(sizes, width)
        tex_h = _pow2(used_h)
        if tex_h <= 4096 and (best is None or width * tex_h < best[0] * best[1]):
            best = (width, tex_h, pos)
        if width * width >= 4 * area:
            break
        width *= 2
    if best is None:
        raise ValueError("frames do not fit in a 4096 x 4096 texture")
    tex_w, tex_h, pos = best
    texture = Image.new("RGBA", (tex_w, tex_h), (0, 0, 0, 0))
    info = {}
    for name, (x, y) in zip(order, pos):
        img, left, top, (src_w, src_h) = trimmed[name]
        texture.paste(img, (x, y))
        w, h = img.size
        info[name] = {
            "frame": (x, y, w, h),
            "offset": (left + w / 2 - src_w / 2, src_h / 2 - (top + h / 2)),
            "sourceColorRect": (left, top, w, h),
            "sourceSize": (src_w, src_h),
        }
    return texture, info


def _num(v):
    return str(int(v)) if float(v).is_integer() else repr(float(v))


def _rect(x, y, w, h):
    return "{{%s,%s},{%s,%s}}" % tuple(map(_num, (x, y, w, h)))


def _point(x, y):
    return "{%s,%s}" % (_num(x), _num(y))


def plist_bytes(info, texture_name, texture_size) -> bytes:
    frames = {}
    for name in sorted(info):
        f = info[name]
        frames[name] = {
            "frame": _rect(*f["frame"]),
            "offset": _point(*f["offset"]),
            "rotated": False,
            "sourceColorRect": _rect(*f["sourceColorRect"]),
            "sourceSize": _point(*f["sourceSize"]),
        }
    meta = {
        "format": 2,
        "realTextureFileName": texture_name,
        "size": _point(*texture_size),
        "textureFileName": texture_name,
    }
    return plistlib.dumps({"frames": frames, "metadata": meta}, fmt=plistlib.FMT_XML, sort_keys=True)


def save_texture(texture: Image.Image, path: str):
    if path.endswith(".pvr.ccz"):
        ccz.write(path, texture)
    elif path.endswith(".webp"):
        texture.save(path, "WEBP", lossless=True, quality=100, method=4)
    else:
        texture.save(path, "PNG", optimize=False, compress_level=9)


def load_texture(path: str) -> Image.Image:
    if path.endswith(".pvr.ccz"):
        return ccz.read(path)
    with Image.open(path) as im:
        return im.convert("RGBA")


# Reading back, as the engine does: used by the tests and the contact sheets.

_NUMS = re.compile(r"-?\d+(?:\.\d+)?")


def _nums(s):
    return [float(v) for v in _NUMS.findall(s)]


def read_sheet(plist_path: str):
    """Returns (texture path, {frame name: untrimmed frame image}) of a format 2 sheet."""
    with open(plist_path, "rb") as f:
        doc = plistlib.load(f)
    meta = doc["metadata"]
    tex_path = os.path.join(os.path.dirname(plist_path), meta["textureFileName"])
    texture = load_texture(tex_path)
    if tuple(_nums(meta["size"])) != texture.size:
        raise ValueError(f"{plist_path}: texture size differs from the plist")
    out = {}
    for name, f in doc["frames"].items():
        x, y, w, h = map(int, _nums(f["frame"]))
        if f.get("rotated"):
            raise ValueError("rotated frames are not written")
        src_w, src_h = map(int, _nums(f["sourceSize"]))
        left, top, _, _ = map(int, _nums(f["sourceColorRect"]))
        ox, oy = _nums(f["offset"])
        # The engine places the trimmed rect by the offset; it must agree with sourceColorRect.
        if (left + w / 2 - src_w / 2, src_h / 2 - (top + h / 2)) != (ox, oy):
            raise ValueError(f"{plist_path}: {name}: offset disagrees with sourceColorRect")
        if x + w > texture.width or y + h > texture.height:
            raise ValueError(f"{plist_path}: {name}: frame outside the texture")
        full = Image.new("RGBA", (src_w, src_h), (0, 0, 0, 0))
        full.paste(texture.crop((x, y, x + w, y + h)), (left, top))
        out[name] = full
    return tex_path, out
