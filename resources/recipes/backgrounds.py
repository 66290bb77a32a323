"""Screen backgrounds and bar panels. These are shown at 1.6 times their size, so one pixel
here is one design unit on screen; they carry soft shapes only."""
import math
import random

from palette import GOLD, GOLD_DARK, INK, PANEL, PANEL_LIGHT, WHITE
from resgen.draw import Canvas, Gradient, RadialGradient, darken, lighten
from resgen.recipes import recipe

CELL = 47.75  # a board cell in design units
BOARD_X = 2.0


def paw(c: Canvas, x, y, r, angle):
    s = c.shape()
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def at(dx, dy):
        return x + dx * ca - dy * sa, y + dx * sa + dy * ca

    px, py = at(0, r * 0.2)
    s.ellipse((px - r, py - r * 0.8, px + r, py + r * 0.8))
    for dx, dy in ((-1.1, -1.35), (-0.38, -1.75), (0.38, -1.75), (1.1, -1.35)):
        px, py = at(dx * r, dy * r)
        s.circle(px, py, r * 0.38)
    return s


@recipe
def game_background(w, h, board_y):
    """Sky with clouds and paw prints; the board's tray with its cells (board_y: board bottom,
    design units from the bottom)."""
    c = Canvas(w, h, ss=2)
    c.fill(c.shape().rect((0, 0, w, h)),
           Gradient([(0, "#ffd9ec"), (0.35, "#e6d3ff"), (0.75, "#b9a6f5"), (1, "#8a72d8")]))
    rnd = random.Random(11)
    prints = c.shape()
    for _ in range(34):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        prints = prints | paw(c, x, y, rnd.uniform(8, 12), rnd.uniform(-40, 40))
    c.fill(prints, WHITE, alpha=0.3)
    clouds = c.shape()
    for cx, cy, r in ((60, 40, 26), (92, 34, 32), (126, 44, 22), (360, 70, 24), (392, 60, 30), (424, 72, 20)):
        clouds.circle(cx, cy, r)
    clouds = clouds | c.shape().rect((40, 44, 146, 64), r=10) | c.shape().rect((340, 72, 440, 90), r=9)
    c.fill(clouds, WHITE, alpha=0.55)
    # the tray under the board
    top = h - board_y - 10 * CELL
    bottom = h - board_y
    tray = c.shape().rect((0, top - 8, w, bottom + 4), r=16)
    c.shadow(tray, 0, 3, 4, "#2a165580")
    c.fill(tray.dilate(2), "#ffffff", alpha=0.55)
    c.fill(tray, Gradient([(0, "#5a3f99"), (1, "#3f2a75")]), box=(0, top, w, bottom))
    cells = c.shape()
    for col in range(10):
        for row in range(10):
            if (col + row) % 2 == 0:
                x0 = BOARD_X + col * CELL
                y0 = top + row * CELL
                cells.rect((x0 + 1.5, y0 + 1.5, x0 + CELL - 1.5, y0 + CELL - 1.5), r=8)
    c.fill(cells, "#ffffff", alpha=0.07)
    return c.result()


@recipe
def bottom_bar(w, h, unit=1.0):
    """The bottom bar: a raised panel with a bright upper lip (unit: design units per pixel)."""
    c = Canvas(w, h, ss=3)
    u = 1 / unit
    panel = c.shape().rect((0, 6 * u, w, h + 30), r=18 * u)
    c.fill(panel.offset(0, -3 * u), INK)
    c.fill(panel, Gradient([(0, PANEL_LIGHT), (0.25, "#5a3c96"), (1, "#3a2468")]))
    lip = panel - panel.offset(0, 4 * u)
    c.fill(lip, WHITE, alpha=0.35)
    c.fill(c.shape().rect((0, h - 2 * u, w, h)), "#000000", alpha=0.15)
    return c.result()


@recipe
def hint_bar(w, h):
    """The bar that drops from the top while a prop is chosen."""
    c = Canvas(w, h, ss=3)
    panel = c.shape().rect((0, -30, w, h - 5), r=20)
    c.fill(panel.offset(0, 3).blur(2), "#00000066")
    c.fill(panel.dilate(2.5), GOLD_DARK)
    c.fill(panel, Gradient([(0, "#2f1a5c"), (1, "#573a9c")]))
    c.fill(panel - panel.offset(0, -3), GOLD, alpha=0.9)
    spot = c.shape().circle(84, h - 61 - 5, 50).blur(8)
    c.fill(spot, "#ffffff", alpha=0.18)
    return c.result()


@recipe
def picker_panel(w, h, items=5, first_x=78.75, step=80.625, item_y=45.6):
    """The panel of the magic fish's colour choice, with a soft seat under each colour."""
    c = Canvas(w, h, ss=3)
    panel = c.shape().rect((14, 8, w - 14, h - 8), r=26)
    c.fill(panel.offset(0, 3).blur(2), "#00000055")
    c.fill(panel.dilate(3), INK)
    c.fill(panel, Gradient([(0, "#fff8e6"), (1, "#ffe2b8")]))
    seats = c.shape()
    for i in range(items):
        seats.circle(first_x + i * step, item_y + 2, 32)
    c.fill(seats, "#e0b98a", alpha=0.45)
    c.fill(panel - panel.offset(0, 3), WHITE, alpha=0.7)
    return c.result()
