"""Styled text pictures: words drawn as images, shaped with HarfBuzz through Pillow's raqm layout."""
from __future__ import annotations

import functools

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

from .draw import Gradient, rgba

# Languages of the game: image-name suffixes and text-table entries map onto these locales.
SUFFIX_LOCALE = {"En": "en", "Zh": "zh_hans", "Zh_si": "zh_hans", "Zh_tr": "zh_hant", "Ru": "ru", "Vi": "vi",
                 "Th": "th", "Pt": "pt", "De": "de", "Id": "id"}
# Every suffix a language picture is looked up by, and "Zh", the fallback of both Chinese scripts.
PICTURE_SUFFIXES = ["En", "Zh", "Zh_si", "Zh_tr", "Ru", "Vi", "Th", "Pt", "De", "Id"]
# The suffixes of the per-language sheets, one sheet serving both Chinese scripts and German reading English.
SHEET_SUFFIXES = ["En", "Zh", "Ru", "Vi", "Th", "Pt", "Id"]
TABLE_LOCALE = {"En": "en", "Zh": "zh_hans", "Zht": "zh_hant", "Ru": "ru", "Vi": "vi", "Pt": "pt", "De": "de"}
RAQM_LANGUAGE = {"en": "en", "zh_hans": "zh-Hans", "zh_hant": "zh-Hant", "ru": "ru", "vi": "vi", "th": "th",
                 "pt": "pt", "de": "de", "id": "id"}
# Which face of the font configuration draws each locale's images.
LOCALE_FACE = {"zh_hans": "cjk_hans", "zh_hant": "cjk_hant", "th": "thai"}

ZWSP = "\u200b"  # break opportunity marker in translations (Thai and Chinese have no spaces)

_faces: dict[str, tuple[str, int]] = {}


def configure(faces: dict[str, tuple[str, int]]):
    """faces: face name ('latin', 'thai', 'cjk_hans', 'cjk_hant') -> (font file, index)."""
    _faces.clear()
    _faces.update(faces)


def face_for(locale: str) -> tuple[str, int]:
    return _faces[LOCALE_FACE.get(locale, "latin")]


@functools.lru_cache(maxsize=256)
def font(path: str, index: int, size: int) -> ImageFont.FreeTypeFont:
    return ImageFont.truetype(path, size, index=index, layout_engine=ImageFont.Layout.RAQM)


def missing_glyphs(text: str, locale: str) -> list[str]:
    """Characters the locale's face has no glyph for (they would show as tofu boxes)."""
    path, index = face_for(locale)
    f = font(path, index, 48)
    notdef = f.getmask("\U0010fffd", mode="L")
    out = []
    for ch in set(text.replace("\n", "").replace(" ", "").replace(ZWSP, "")):
        m = f.getmask(ch, mode="L")
        if m.size == notdef.size and bytes(m) == bytes(notdef):
            out.append(ch)
    return sorted(out)


def _line_options(text: str, max_lines: int):
    """The text as given, and when allowed, every split into two lines at a space or marker."""
    if "\n" in text or max_lines < 2:
        return [text.replace(ZWSP, "").split("\n")]
    options = [[text.replace(ZWSP, "")]]
    for i, ch in enumerate(text):
        if ch in (" ", ZWSP):
            a, b = text[:i].replace(ZWSP, "").strip(), text[i + 1:].replace(ZWSP, "").strip()
            if a and b:
                options.append([a, b])
    return options


class Style:
    def __init__(self, style: dict):
        self.fill = style.get("fill", ["#ffffff"])
        self.stroke = style.get("stroke")  # colour or None
        self.stroke_width = style.get("stroke_width", 0.0)  # fraction of the font size
        self.outer = style.get("outer")  # second, wider rim colour
        self.outer_width = style.get("outer_width", 0.0)
        self.shadow = style.get("shadow")  # colour
        self.shadow_offset = style.get("shadow_offset", [0.0, 0.06])  # fraction of the font size
        self.line_gap = style.get("line_gap", 1.0)
        self.max_lines = style.get("max_lines", 1)
        self.max_size = style.get("max_size", 0.8)  # fraction of the box height
        self.pad = style.get("pad", 2)
        # crop to the font's line box instead of the ink, so pictures of one size share their baseline
        self.baseline = style.get("baseline", False)


def _spread_along_rows(clear: np.ndarray, reached: np.ndarray) -> np.ndarray:
    """Every run of clear pixels in a row that holds a reached pixel becomes reached."""
    h, w = clear.shape
    starts = clear.copy()
    starts[:, 1:] &= ~clear[:, :-1]
    run = np.cumsum(starts.ravel()).reshape(h, w) * clear
    hit = np.zeros(run.max() + 1, dtype=bool)
    hit[run[reached & clear]] = True
    hit[0] = False
    return hit[run]


def _exterior(clear: np.ndarray) -> np.ndarray:
    """Clear pixels connected to the picture's border (the rest are pockets inside the words)."""
    reached = np.zeros_like(clear)
    reached[0, :] = reached[-1, :] = reached[:, 0] = reached[:, -1] = True
    reached &= clear
    while True:
        grown = _spread_along_rows(clear, reached)
        grown = _spread_along_rows(clear.T, grown.T).T
        if (grown == reached).all():
            return grown
        reached = grown


def _image(mask: np.ndarray) -> Image.Image:
    return Image.fromarray(mask.astype(np.uint8) * 255)


class _Layout:
    """Lines of text at one font size, supersampled by ss."""

    def __init__(self, lines, locale, size, style: Style, ss):
        path, index = face_for(locale)
        self.lines, self.style, self.ss = lines, style, ss
        self.px = px = size * ss
        self.font = font(path, index, px)
        self.lang = RAQM_LANGUAGE[locale]
        ascent, descent = self.font.getmetrics()
        self.ascent, self.step = ascent, (ascent + descent) * style.line_gap
        self.rim = round(px * style.stroke_width) if style.stroke else 0
        self.outer = self.rim + round(px * style.outer_width) if style.outer else self.rim
        self.widths = [self.font.getlength(line, language=self.lang) for line in lines]
        self.margin = self.outer + round(px * 0.35)
        self.w = int(max(self.widths) + 2 * self.margin)
        self.h = int(self.step * len(lines) + 2 * self.margin)
        self.shadow = tuple(round(v * px) for v in style.shadow_offset) if style.shadow else (0, 0)

    def mask(self, stroke):
        m = Image.new("L", (self.w, self.h), 0)
        d = ImageDraw.Draw(m)
        for i, line in enumerate(self.lines):
            x = self.margin + (max(self.widths) - self.widths[i]) / 2
            y = self.margin + self.ascent + self.step * i
            d.text((x, y), line, font=self.font, fill=255, anchor="ls", language=self.lang, stroke_width=stroke,
                   stroke_fill=255)
        return m

    def line_rows(self):
        """The vertical crop of the lines' box (rims and shadow included), in supersampled pixels."""
        dy = self.shadow[1]
        return (self.margin - self.outer + min(dy, 0), self.margin + round(self.step * len(self.lines)) + self.outer
                + max(dy, 0))

    def extent(self):
        """Size of the finished picture in output pixels (rims and shadow included)."""
        box = self.mask(self.outer).getbbox() or (0, 0, 1, 1)
        dx, dy = self.shadow
        w = box[2] - box[0] + abs(dx)
        h = box[3] - box[1] + abs(dy)
        return w / self.ss, h / self.ss

    def paint(self, rows=None) -> Image.Image:
        """The finished picture cropped to its ink; `rows` (top, bottom in supersampled pixels)
        fixes the vertical crop instead, so glyphs of one set share a baseline."""
        style, w, h, ss = self.style, self.w, self.h, self.ss
        glyphs = self.mask(0)
        ink = glyphs.getbbox() or (0, 0, 1, 1)
        out = Image.new("RGBA", (w, h), (0, 0, 0, 0))

        def put(m, paint):
            if isinstance(paint, Gradient):
                src = paint.render((w, h), ss, tuple(v / ss for v in ink))
            else:
                src = Image.new("RGBA", (w, h), rgba(paint))
            src.putalpha(ImageChops.multiply(src.getchannel("A"), m))
            return Image.alpha_composite(out, src)

        rim = self.mask(self.rim) if style.stroke else glyphs
        outline = self.mask(self.outer) if style.outer else rim
        # Whatever the outline walls in (the loops of letters, a letter's mouth closed by the rim,
        # slivers between letters) takes the dark rim; the light outer band shows only along the outside.
        clear = np.asarray(outline) < 128
        outside = _exterior(clear)
        pockets = _image(clear & ~outside)
        if style.shadow:
            sh = ImageChops.offset(outline, *self.shadow).filter(ImageFilter.GaussianBlur(self.px * 0.02))
            out = put(sh, style.shadow)
        if style.outer:
            out = put(outline, style.outer)
            band = max(1.0, (self.outer - self.rim) * 1.1)
            near = _image(outside).filter(ImageFilter.GaussianBlur(band / 2)).point(
                lambda v: min(255, max(0, (v - 2) * 48)))
            rim = ImageChops.lighter(rim, ImageChops.subtract(outline, near))
        rim = ImageChops.lighter(rim, pockets)
        if style.stroke:
            out = put(rim, style.stroke)
        fill = style.fill
        paint = (Gradient([(i / (len(fill) - 1), c) for i, c in enumerate(fill)]) if len(fill) > 1 else fill[0])
        out = put(glyphs, paint)
        box = out.getchannel("A").getbbox() or (0, 0, 1, 1)
        if rows:
            box = (box[0], rows[0], box[2], rows[1])
        out = out.crop(box)
        return out.resize((max(1, round(out.width / ss)), max(1, round(out.height / ss))), Image.LANCZOS)


def _fit(text: str, locale: str, box_w: int, box_h: int, style: Style, shift, size_cap=None):
    """The largest letter size (at most size_cap) at which the text fits the box, and its lines."""
    inner_w, inner_h = box_w - 2 * style.pad, box_h - 2 * style.pad - 2 * abs(shift[1])
    best = None
    for lines in _line_options(text, style.max_lines):
        lo, hi = 4, max(5, int(box_h * style.max_size))
        if size_cap:
            hi = min(hi, size_cap)
        fitted = None
        while lo <= hi:
            mid = (lo + hi) // 2
            w, h = _Layout(lines, locale, mid, style, 1).extent()
            if w <= inner_w - 1 and h <= inner_h - 1:
                fitted, lo = mid, mid + 1
            else:
                hi = mid - 1
        if fitted:
            # largest text first; among equals, one line, then the most even lines
            widths = _Layout(lines, locale, fitted, style, 1).widths
            rank = (fitted, -len(lines), -(max(widths) - min(widths)))
            if best is None or rank > best[0]:
                best = (rank, lines)
    if best is None:
        raise ValueError(f"text {text!r} does not fit in {box_w}x{box_h}")
    return best[0][0], best[1]


def fitted_size(text: str, locale: str, box_w: int, box_h: int, style_spec: dict, shift=(0, 0)) -> int:
    """The letter size render() gives the text in the box."""
    return _fit(text, locale, box_w, box_h, Style(style_spec), shift)[0]


def render(text: str, locale: str, box_w: int, box_h: int, style_spec: dict, shift=(0, 0),
           size_cap=None) -> Image.Image:
    """The text fitted into the box at the largest size that fits (at most size_cap), centred
    vertically; the image is as tall as the box and as wide as the ink (plus padding)."""
    style = Style(style_spec)
    inner_w, inner_h = box_w - 2 * style.pad, box_h - 2 * style.pad - 2 * abs(shift[1])
    size, lines = _fit(text, locale, box_w, box_h, style, shift, size_cap)

    def paint(size):
        layout = _Layout(lines, locale, size, style, 2)
        return layout.paint(layout.line_rows() if style.baseline else None)

    img = paint(size)
    while (img.width > inner_w or img.height > inner_h) and size > 4:
        size -= 1
        img = paint(size)
    out = Image.new("RGBA", (img.width + 2 * style.pad, box_h), (0, 0, 0, 0))
    out.paste(img, (style.pad + shift[0], (box_h - img.height) // 2 + shift[1]))
    return out


def render_glyph(char: str, locale: str, box_w: int, box_h: int, style_spec: dict, ref: str = "8",
                 ref_w: int | None = None) -> Image.Image:
    """One character of a digit set, centred in a fixed cell; the size is fitted to `ref` in a cell
    ref_w wide (the digits' cell; this cell by default), so every character of the set has the same
    size and baseline."""
    style = Style(style_spec)
    fit_w = ref_w or box_w
    lo, hi, size = 4, box_h * 2, 4
    while lo <= hi:
        mid = (lo + hi) // 2
        w, h = _Layout([ref], locale, mid, style, 1).extent()
        if w <= fit_w - 2 * style.pad and h <= box_h - 2 * style.pad:
            size, lo = mid, mid + 1
        else:
            hi = mid - 1
    ref_layout = _Layout([ref], locale, size, style, 2)
    outer = ref_layout.mask(ref_layout.outer).getbbox()
    dy = ref_layout.shadow[1]
    rows = (outer[1] + min(dy, 0), outer[3] + max(dy, 0))
    img = _Layout([char], locale, size, style, 2).paint(rows)
    out = Image.new("RGBA", (box_w, box_h), (0, 0, 0, 0))
    out.paste(img, ((box_w - img.width) // 2, (box_h - img.height) // 2))
    return out
