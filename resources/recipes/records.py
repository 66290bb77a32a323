"""Art of the history of records, the challenge tips, the settings panel, the language choice and
the yes/no alert: panels, buttons, cups, badges, flags and small icons."""
import math

from cats import draw_cat
from palette import CREAM, GOLD, GOLD_DARK, INK, PANEL, PANEL_LIGHT, WHITE, candy
from resgen.draw import Canvas, Gradient, darken, lighten, rounded_star, star_points
from resgen.recipes import recipe


@recipe
def records_panel(w, h, colour=CREAM, rim=INK, radius=28):
    """A rounded card with a soft shadow (rows, dialog panels)."""
    c = Canvas(w, h)
    card = c.shape().rect((5, 4, w - 5, h - 8), r=radius)
    c.shadow(card, 0, 3, 2.5, "#00000045")
    c.fill(card.dilate(3), rim)
    c.fill(card, Gradient([(0, lighten(colour, 0.12)), (1, darken(colour, 0.06))]), box=(0, 4, w, h - 8))
    c.fill(card.erode(7) - card.erode(7).offset(0, 3), WHITE, alpha=0.35)
    return c.result()


def _gear(c: Canvas, cx, cy, r, teeth=9):
    """A cog wheel with a hole, the sign of settings."""
    points = []
    for i in range(teeth * 4):
        a = math.radians(i * 90 / teeth)
        radius = r if i % 4 in (1, 2) else r * 0.8
        points.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return c.shape().poly(points) - c.shape().circle(cx, cy, r * 0.36)


@recipe
def records_side_panel(w, h, title_top=536, footer=72):
    """The settings panel: a tall deep-purple sheet with a golden edge on the right, drawn at one pixel
    per design unit and anchored at the bottom. Above the title (title_top, up from the bottom) a cog
    glows under the stars, where the game sets the cat (records_panel_cat); the footer band (footer
    high) is pale, so the links and the version read on it."""
    c = Canvas(w, h, ss=2)
    sheet = c.shape().rect((-30, 0, w - 6, h + 30), r=26)
    c.fill(sheet.dilate(4), GOLD_DARK)
    c.fill(sheet.dilate(2), GOLD)
    c.fill(sheet, Gradient([(0, "#4b2f80"), (0.45, PANEL_LIGHT), (1, PANEL)]))
    mid = (w - 6) / 2
    room = min(h - title_top, 330)  # the art keeps to the lowest screen of the family
    size = room * 0.78
    cy = h - title_top - room / 2
    glow = c.shape().circle(mid, cy, size * 0.62).blur(size * 0.08)
    c.fill(glow, "#b79cff", alpha=0.35)
    c.fill(_gear(c, mid + size * 0.22, cy - size * 0.1, size * 0.42), "#ffffff", alpha=0.18)
    c.fill(_gear(c, mid - size * 0.3, cy + size * 0.2, size * 0.2, 7), "#ffffff", alpha=0.14)
    stars = c.shape()
    for x, y, r in ((0.12, 0.2, 6), (0.85, 0.12, 4), (0.2, 0.85, 5), (0.9, 0.7, 7), (0.5, 0.04, 3)):
        stars.poly(star_points(w * x, cy - room / 2 + room * y, r, r * 0.45))
    c.fill(stars, WHITE, alpha=0.55)
    band = c.shape().rect((-30, h - footer, w - 6, h + 30), r=22) & sheet
    c.fill(band.offset(0, -3), INK, alpha=0.35)
    c.fill(band, Gradient([(0, "#fff6e0"), (1, "#f1dfb8")]), box=(0, h - footer, w, h))
    return c.result()


@recipe
def records_panel_cat(w, h):
    """The settings panel's cat, drawn as the panel's art is, at one pixel per design unit: a
    160-pixel cat centred, half a pixel above the bottom, so that placed with its corner on whole
    units it lies on the panel's pixels. The game sets it before the cog, clear of a banner."""
    c = Canvas(w, h, ss=2)
    cat = draw_cat(160, 160, 4)
    c.paste(cat, (w - cat.width) / 2, h - cat.height - 0.5)
    return c.result()


BUTTON_DEPTH = 5


@recipe
def records_button(w, h, colour="#5fd34a"):
    """A plump candy button; what it says is put on it by the game."""
    c = Canvas(w, h)
    candy(c, _button_face(c, 0, w, h), colour, depth=BUTTON_DEPTH, rim=2.5, rim_colour=INK, shine=0.4)
    return c.result()


def _button_face(c: Canvas, top, w, h):
    """The face of a records button of w x h whose picture starts at row top of the canvas."""
    return c.shape().rect((5, top + 4, w - 5, top + h - 10), r=min(h * 0.32, 30))


@recipe
def records_plate(w, h, colour="#ff8a3d"):
    """A title ribbon with folded ends."""
    c = Canvas(w, h)
    k = h / 100
    tails = c.shape().poly([(4, 40 * k), (70, 40 * k), (70, 90 * k), (4, 90 * k), (30, 65 * k)])
    tails = tails | c.shape().poly([(w - 4, 40 * k), (w - 70, 40 * k), (w - 70, 90 * k), (w - 4, 90 * k),
                                    (w - 30, 65 * k)])
    c.fill(tails.dilate(2.5), INK)
    c.fill(tails, darken(colour, 0.25))
    band = c.shape().rect((40, 12 * k, w - 40, 80 * k), r=16 * k)
    candy(c, band, colour, depth=4, rim=2.5, rim_colour=INK, shine=0.35)
    return c.result()


CUP_COLOURS = {1: ("#ffd23f", "#b8770d"), 2: ("#e4e8f0", "#7d8596"), 3: ("#f0a063", "#8a4a1c")}


@recipe
def records_cup(w, h, rank=1):
    """A trophy cup: gold, silver or bronze by rank, with the rank's stars on its foot."""
    body_colour, dark = CUP_COLOURS[rank]
    c = Canvas(w, h)
    k = w / 100
    bowl = c.shape().smooth_poly([(16 * k, 12 * k), (84 * k, 12 * k), (76 * k, 44 * k), (50 * k, 62 * k),
                                  (24 * k, 44 * k)], steps=8)
    handles = c.shape().arc(18 * k, 28 * k, 12 * k, 13 * k, 90, 270, 6 * k) | \
        c.shape().arc(82 * k, 28 * k, 12 * k, 13 * k, -90, 90, 6 * k)
    stem = c.shape().rect((44 * k, 56 * k, 56 * k, 76 * k))
    foot = c.shape().rect((24 * k, 74 * k, 76 * k, 94 * k), r=5 * k)
    cup = bowl | handles | stem | foot
    c.shadow(cup, 0, 2 * k, 2 * k, "#00000040")
    c.fill(cup.dilate(3 * k), INK)
    c.fill(cup, Gradient([(0, lighten(body_colour, 0.3)), (1, body_colour)]), box=(0, 12 * k, w, 94 * k))
    c.fill(c.shape().ellipse((26 * k, 16 * k, 40 * k, 42 * k)) & bowl, WHITE, alpha=0.5)
    marks = c.shape()
    for i in range(rank):
        x = 50 * k + (i - (rank - 1) / 2) * 14 * k
        marks = marks | rounded_star(w, h, x, 84 * k, 6 * k, 2.8 * k, 5, -90, 0)
    c.fill(marks, dark)
    return c.result()


@recipe
def records_badge(w, h, colour="#6a4aa8"):
    """A pill that carries the stage of a record."""
    c = Canvas(w, h)
    pill = c.shape().rect((3, 3, w - 3, h - 3), r=(h - 6) / 2)
    c.fill(pill.dilate(2), INK)
    c.fill(pill, Gradient([(0, lighten(colour, 0.2)), (1, colour)]))
    c.fill(pill.erode(3) & c.shape().rect((0, 0, w, h * 0.45)), WHITE, alpha=0.25)
    return c.result()


@recipe
def records_rope(w, h):
    """The cord the record cards hang on."""
    c = Canvas(w, h, ss=2)
    cord = c.shape().rect((w / 2 - 3, 0, w / 2 + 3, h), r=3)
    c.fill(cord.dilate(1.5), INK)
    c.fill(cord, "#d9a066")
    knots = c.shape()
    for y in range(12, int(h), 36):
        knots = knots | c.shape().circle(w / 2, y, w / 2 - 1.5)
    c.fill(knots.dilate(1.5), INK)
    c.fill(knots, Gradient([(0, "#ffe27a"), (1, GOLD_DARK)]))
    return c.result()


def _speaker(c, w, h):
    k = w / 100
    box = c.shape().rect((14 * k, 38 * k, 34 * k, 62 * k), r=3 * k)
    cone = c.shape().poly([(30 * k, 38 * k), (58 * k, 16 * k), (58 * k, 84 * k), (30 * k, 62 * k)])
    waves = c.shape().arc(60 * k, 50 * k, 14 * k, 16 * k, -50, 50, 6 * k) | \
        c.shape().arc(60 * k, 50 * k, 28 * k, 30 * k, -50, 50, 6 * k)
    return box | cone | waves


def _note(c, w, h):
    k = w / 100
    heads = c.shape().ellipse((14 * k, 64 * k, 38 * k, 84 * k)) | c.shape().ellipse((58 * k, 56 * k, 82 * k, 76 * k))
    stems = c.shape().rect((32 * k, 22 * k, 39 * k, 74 * k)) | c.shape().rect((76 * k, 14 * k, 83 * k, 66 * k))
    beam = c.shape().poly([(32 * k, 22 * k), (83 * k, 12 * k), (83 * k, 26 * k), (32 * k, 36 * k)])
    return heads | stems | beam


def _tap(c, w, h, rings):
    k = w / 100
    shape = c.shape().circle(50 * k, 50 * k, 12 * k)
    for i in range(rings):
        r = 24 * k + i * 13 * k
        shape = shape | (c.shape().circle(50 * k, 50 * k, r) - c.shape().circle(50 * k, 50 * k, r - 6 * k))
    return shape


def _envelope(c, w, h):
    k = w / 100
    body = c.shape().rect((10 * k, 24 * k, 90 * k, 78 * k), r=6 * k)
    flap = c.shape().line([(14 * k, 28 * k), (50 * k, 56 * k), (86 * k, 28 * k)], 6 * k)
    return body - flap


ICONS = {"speaker": _speaker, "note": _note, "tap1": lambda c, w, h: _tap(c, w, h, 1),
         "tap2": lambda c, w, h: _tap(c, w, h, 2), "envelope": _envelope,
         "star": lambda c, w, h: rounded_star(w, h, w / 2, h * 0.53, w * 0.44, w * 0.2, 5, -90, w * 0.04)}


@recipe
def records_icon(w, h, kind, colour=WHITE):
    """A white pictogram with a dark rim: speaker, note, one or two taps, envelope, star."""
    c = Canvas(w, h)
    shape = ICONS[kind](c, w, h)
    c.fill(shape.dilate(3), INK)
    c.fill(shape, colour)
    return c.result()


@recipe
def records_slash(w, h, button=(170, 120), lift=6):
    """What a switch lays over its button when off: a grey cover on the button's face, inside its
    dark rim, and a red stroke across the icon. The game centres it on the icon, lift pixels above
    the button's middle, so the picture is the button's width and reaches down to the button's foot."""
    bw, bh = button
    top = h - bh  # the button's top row in this picture
    c = Canvas(w, h)
    face = _button_face(c, top, bw, bh).offset((w - bw) / 2, 0)
    c.fill(face.offset(0, BUTTON_DEPTH) - face, "#6d6980", alpha=0.9)
    c.fill(face, Gradient([(0, "#b9b5c8"), (1, "#8f8aa3")]), alpha=0.84, box=face.bbox())
    cx, cy = w / 2, top + bh / 2 - lift
    r = min(bw, bh) * 0.3
    line = c.shape().line([(cx - r, cy - r), (cx + r, cy + r)], r * 0.26)
    c.fill(line.dilate(2.5), INK)
    c.fill(line, "#ef4f6a")
    return c.result()


@recipe
def records_tick(w, h):
    """A green tick: the language in use."""
    c = Canvas(w, h)
    tick = c.shape().line([(w * 0.14, h * 0.52), (w * 0.4, h * 0.8), (w * 0.88, h * 0.18)], w * 0.16)
    c.fill(tick.dilate(3), WHITE)
    c.fill(tick.dilate(1.5), INK)
    c.fill(tick, "#4cd35a")
    return c.result()


def _stripes(c, w, h, colours, vertical=False):
    n = len(colours)
    for i, colour in enumerate(colours):
        box = (w * i / n, 0, w * (i + 1) / n, h) if vertical else (0, h * i / n, w, h * (i + 1) / n)
        c.fill(c.shape().rect(box), colour)


def _flag_en(c, w, h):
    c.fill(c.shape().rect((0, 0, w, h)), "#1f3f95")
    diag = c.shape().line([(0, 0), (w, h)], h * 0.2, caps=False) | c.shape().line([(0, h), (w, 0)], h * 0.2, caps=False)
    c.fill(diag, WHITE)
    c.fill(c.shape().line([(0, 0), (w, h)], h * 0.07, caps=False) | c.shape().line([(0, h), (w, 0)], h * 0.07, caps=False),
           "#d8283c")
    cross = c.shape().rect((w * 0.42, 0, w * 0.58, h)) | c.shape().rect((0, h * 0.38, w, h * 0.62))
    c.fill(cross.dilate(h * 0.06), WHITE)
    c.fill(cross, "#d8283c")


def _flag_zh(c, w, h):
    c.fill(c.shape().rect((0, 0, w, h)), "#de2910")
    c.fill(rounded_star(w, h, w * 0.2, h * 0.3, h * 0.18, h * 0.07), "#ffde00")
    for x, y in ((0.36, 0.12), (0.42, 0.24), (0.42, 0.4), (0.36, 0.52)):
        c.fill(rounded_star(w, h, w * x, h * y, h * 0.06, h * 0.025), "#ffde00")


def _flag_vi(c, w, h):
    c.fill(c.shape().rect((0, 0, w, h)), "#da251d")
    c.fill(rounded_star(w, h, w / 2, h * 0.53, h * 0.34, h * 0.13), "#ffcd00")


def _flag_pt(c, w, h):
    c.fill(c.shape().rect((0, 0, w, h)), "#1a9b48")
    c.fill(c.shape().poly([(w * 0.08, h / 2), (w / 2, h * 0.1), (w * 0.92, h / 2), (w / 2, h * 0.9)]), "#fedd00")
    c.fill(c.shape().circle(w / 2, h / 2, h * 0.24), "#243a8c")
    c.fill(c.shape().arc(w / 2, h * 0.62, h * 0.3, h * 0.2, 200, 340, h * 0.05), WHITE)


# Both Chinese scripts show the flag of the Chinese row of the language choice.
FLAGS = {"En": _flag_en, "Zh": _flag_zh, "Zh_si": _flag_zh, "Zh_tr": _flag_zh, "Vi": _flag_vi, "Pt": _flag_pt,
         "De": lambda c, w, h: _stripes(c, w, h, ["#1a1a1a", "#dd0000", "#ffce00"]),
         "Ru": lambda c, w, h: _stripes(c, w, h, [WHITE, "#0039a6", "#d52b1e"]),
         "Id": lambda c, w, h: _stripes(c, w, h, ["#e70011", WHITE]),
         "Th": lambda c, w, h: _stripes(c, w, h, ["#a51931", WHITE, "#2d2a4a", "#2d2a4a", WHITE, "#a51931"])}


@recipe
def records_flag(w, h, country):
    """A waving-free flat flag in a rounded frame."""
    c = Canvas(w, h)
    inner = Canvas(w, h)
    FLAGS[country](inner, w, h)
    frame = c.shape().rect((3, 3, w - 3, h - 3), r=7)
    c.fill(frame.dilate(2.5), INK)
    mask = frame.img.resize(inner.img.size)
    flag = inner.img.copy()
    flag.putalpha(mask)
    c.img.alpha_composite(flag)
    c.fill(frame & c.shape().rect((0, 0, w, h * 0.35)), WHITE, alpha=0.18)
    return c.result()

