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
def menu_words_before_number(w, h, text, locale, style, number_at):
    """Words that end just left of the number the screen puts over the picture: the picture is the
    frame's full width, the words right-aligned before the number's place for the language."""
    end = int(number_at.get(locale, w * 0.6)) - 3
    words = textlib.render(text, locale, end, h, style)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.paste(words, (max(0, end - words.width), 0))
    return out
