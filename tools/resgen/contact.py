"""Contact sheets: every picture of an output folder on one PNG, with its name, for a person to review."""
from __future__ import annotations

import os

from PIL import Image, ImageDraw, ImageFont

from . import animview, sheet

CELL = 176
LABEL_H = 34
BIG = 560  # tallest a large picture is shown
COLUMNS = 8
LABEL_FONT = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"
PICTURES = (".png", ".webp", ".pvr.ccz")


def _checker(w, h, size=8):
    img = Image.new("RGBA", (w, h), (205, 205, 212, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, size):
        for x in range((y // size) % 2 * size, w, size * 2):
            d.rectangle([x, y, x + size - 1, y + size - 1], fill=(232, 232, 238, 255))
    return img


def pictures_of(folder: str):
    """[(group, [(label, image)])]: the frames of each sheet in the folder, then the plain pictures."""
    groups, textures, plain = [], set(), []
    names = sorted(os.listdir(folder))
    for name in names:
        if name.endswith(".plist"):
            try:
                tex, frames = sheet.read_sheet(os.path.join(folder, name))
            except (KeyError, ValueError, OSError, TypeError):
                continue  # not a sprite sheet (text tables, configuration)
            textures.add(os.path.basename(tex))
            groups.append((f"{name} ({os.path.basename(tex)})", sorted(frames.items())))
    for name in names:
        path = os.path.join(folder, name)
        if name.endswith(PICTURES) and name not in textures and os.path.isfile(path):
            plain.append((name, sheet.load_texture(path)))
    if plain:
        groups.append(("pictures", plain))
    for name in names:
        path = os.path.join(folder, name)
        if name.endswith(".ExportJson") or (name.endswith(".json") and os.path.exists(path[:-5] + ".atlas")):
            groups += animview.film_strips(path)
    return groups


def _wrap(label, width=27, lines=3):
    parts = [label[i:i + width] for i in range(0, len(label), width)]
    return parts[:lines]


def _tile(img, w, h):
    """The picture on a checkerboard, shrunk to fit when larger."""
    cell = _checker(w, h)
    scale = min(1.0, (w - 4) / img.width, (h - 4) / img.height)
    shown = img.resize((max(1, round(img.width * scale)), max(1, round(img.height * scale))), Image.LANCZOS)
    cell.alpha_composite(shown, ((w - shown.width) // 2, (h - shown.height) // 2))
    return cell


def _layout(groups):
    """Small pictures go in a grid; pictures too big for a grid cell get a row of their own."""
    row_h = CELL + LABEL_H + 10
    width = COLUMNS * CELL
    placed, y = [], 0
    for title, items in groups:
        placed.append(("title", title, 6, y + 5))
        y += 26
        small = [(label, img) for label, img in items if max(img.size) <= 2 * CELL]
        large = [(label, img) for label, img in items if max(img.size) > 2 * CELL]
        for i, (label, img) in enumerate(small):
            placed.append(("cell", (label, img), (i % COLUMNS) * CELL, y + (i // COLUMNS) * row_h))
        y += ((len(small) + COLUMNS - 1) // COLUMNS) * row_h
        for label, img in large:
            scale = min(1.0, (width - 12) / img.width, BIG / img.height)
            h = round(img.height * scale) + 8
            placed.append(("big", (label, img, h), 0, y))
            y += h + LABEL_H
    return placed, width, y + 8


def make(folder: str, out_path: str) -> bool:
    groups = pictures_of(folder)
    if not groups:
        return False
    font = ImageFont.truetype(LABEL_FONT, 11)
    head = ImageFont.truetype(LABEL_FONT.replace("Regular", "Bold"), 14)
    placed, width, height = _layout(groups)
    page = Image.new("RGBA", (width, height), (250, 250, 252, 255))
    d = ImageDraw.Draw(page)
    for kind, what, x, y in placed:
        if kind == "title":
            d.text((x, y), what, fill=(20, 20, 60, 255), font=head)
        elif kind == "cell":
            label, img = what
            img = img.convert("RGBA")
            page.paste(_tile(img, CELL - 8, CELL - 8), (x + 4, y + 4))
            for n, part in enumerate(_wrap(f"{label} {img.width}x{img.height}")):
                d.text((x + 4, y + CELL - 2 + n * 13), part, fill=(30, 30, 40, 255), font=font)
        else:
            label, img, h = what
            img = img.convert("RGBA")
            scale = min(1.0, (width - 12) / img.width, BIG / img.height)
            page.paste(_tile(img, round(img.width * scale) + 8, h), (x + 4, y + 4))
            d.text((x + 4, y + h + 6), f"{label} {img.width}x{img.height}", fill=(30, 30, 40, 255), font=font)
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    page.convert("RGB").save(out_path, optimize=False, compress_level=6)
    return True
