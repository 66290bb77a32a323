"""The launch pictures: the game's sky, its name and a row of its cats."""
import random

from backgrounds import paw
from cats import draw_cat
from palette import WHITE
from resgen import text as textlib
from resgen.draw import Canvas, Gradient
from resgen.recipes import recipe


@recipe
def splash(w, h, style):
    """The name in the upper third, five cats side by side under it, paw prints on the sky."""
    c = Canvas(w, h, ss=2)
    c.fill(c.shape().rect((0, 0, w, h)),
           Gradient([(0, "#ffd9ec"), (0.4, "#e6d3ff"), (0.8, "#b9a6f5"), (1, "#8a72d8")]))
    rnd = random.Random(7)
    prints = c.shape()
    for _ in range(int(w * h / 6000)):
        prints = prints | paw(c, rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(8, 12), rnd.uniform(-40, 40))
    c.fill(prints, WHITE, alpha=0.3)
    title = textlib.render("Kelvor", "en", int(w * 0.8), int(h * 0.14), style)
    c.paste(title, (w - title.width) / 2, h * 0.3 - title.height / 2)
    cat = int(w * 0.17)
    gap = (w - 5 * cat) / 6
    for colour in range(1, 6):
        picture = draw_cat(cat, cat, colour)
        c.paste(picture, gap + (colour - 1) * (cat + gap), h * 0.52)
    return c.result()
