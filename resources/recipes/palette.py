"""Colours and shared shapes of the game's look: flat, rounded, bright, with soft dark rims."""
from resgen.draw import Canvas, Gradient, darken, lighten

# The five cats. Besides the hue each has its own ears and markings, so the colours can be
# told apart without seeing colour.
CATS = {
    1: {"name": "tomato", "body": "#f2545b", "rim": "#8f1d33", "ears": "pointy", "marking": "muzzle"},
    2: {"name": "mango", "body": "#ffc43d", "rim": "#9a5a08", "ears": "pointy", "marking": "tabby"},
    3: {"name": "mint", "body": "#4cc46a", "rim": "#1a6b36", "ears": "round", "marking": "freckles"},
    4: {"name": "berry", "body": "#4a95f2", "rim": "#1b4696", "ears": "pointy", "marking": "patch"},
    5: {"name": "plum", "body": "#b36ae6", "rim": "#582a8c", "ears": "tufted", "marking": "star"},
}

INK = "#3a1f4d"          # dark rims and lines
PANEL = "#4b2f80"        # panels and bars
PANEL_LIGHT = "#6a4aa8"
CREAM = "#fff6e0"
GOLD = "#ffc928"
GOLD_DARK = "#b8770d"
PINK = "#ff8fae"
WHITE = "#ffffff"


def candy(c: Canvas, shape, colour, depth: float = 4.0, rim: float = 2.5, rim_colour=None, shine: float = 0.35):
    """A raised candy-like surface: dark rim, a darker lip below, a lighter top."""
    rim_colour = rim_colour or darken(colour, 0.55)
    c.fill(shape.offset(0, depth).dilate(rim), rim_colour)
    c.fill(shape.dilate(rim), rim_colour)
    c.fill(shape.offset(0, depth), darken(colour, 0.25))
    box = shape.bbox()
    c.fill(shape, Gradient([(0, lighten(colour, 0.18)), (1, colour)]), box=box)
    if shine and box:
        x0, y0, x1, y1 = box
        gloss = c.shape().rect((x0 + (x1 - x0) * 0.08, y0 + (y1 - y0) * 0.07, x1 - (x1 - x0) * 0.08,
                                y0 + (y1 - y0) * 0.45), r=(y1 - y0) * 0.2) & shape
        c.fill(gloss, "#ffffff", alpha=shine)
    return c
