"""The main menu's sky: the drifting cloud and the slowly turning light behind the house."""
import math

from PIL import Image

from palette import WHITE
from resgen import text as textlib
from resgen.draw import Canvas, Gradient
from resgen.recipes import recipe


@recipe
def menu_cloud(w, h):
    """A soft night cloud of overlapping puffs, lit from above."""
    c = Canvas(w, h, ss=2)
    base = h * 0.72
    puffs = c.shape()
    for cx, r in ((0.22, 0.26), (0.42, 0.38), (0.64, 0.32), (0.8, 0.22)):
        puffs = puffs | c.shape().circle(w * cx, base - h * r * 0.55, h * r)
    puffs = puffs | c.shape().ellipse((w * 0.06, base - h * 0.22, w * 0.94, base + h * 0.2))
    c.fill(puffs.blur(1.5), Gradient([(0, WHITE), (1, "#c9d4f2")]), alpha=0.85)
    return c.result()


@recipe
def menu_light(w, h, count=14, colour="#bfe3ff"):
    """Faint moonlight rays from a point; the menu shows it greatly enlarged, turning."""
    c = Canvas(w, h, ss=2)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2
    rays = c.shape()
    for i in range(count):
        a0 = math.radians(i * 360 / count)
        a1 = a0 + math.radians(360 / count * 0.5)
        rays.poly([(cx, cy), (cx + math.cos(a0) * r, cy + math.sin(a0) * r),
                   (cx + math.cos(a1) * r, cy + math.sin(a1) * r)])
    c.fill(rays.blur(3), colour, alpha=0.16)
    return c.result()


@recipe
def words_around_number(w, h, text, locale, style, number_at, node_w, gap_w, raise_by=0, line_h=None):
    """Words around the number the screen puts over the picture ("#" in the text): the picture is
    centred on a node node_w wide and as high as the picture, and the number starts at number_at (x
    from the node's left, y up from its bottom) for the language, its digits drawn raise_by higher;
    the words before it end there, the words after it follow gap_w later, all on the number's line."""
    x, y = number_at.get(locale, number_at["*"])
    at = x + (w - node_w) / 2
    before, after = (part.strip() for part in text.split("#"))
    y = (y + raise_by) - h / 2  # the number's line, above the picture's middle
    line_h = line_h or int(h - 2 * abs(y))
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    parts = [(before, at - 4, True), (after, at + gap_w + 4, False)]
    room = {True: at - 4, False: w - at - gap_w - 4}
    pictures = [(textlib.render(p, locale, int(room[right]), line_h, style), x0, right) for p, x0, right in parts if p]
    for picture, x0, right in pictures:
        left = x0 - picture.width if right else x0
        out.alpha_composite(picture, (max(0, round(left)), round((h - picture.height) / 2 - y)))
    return out
