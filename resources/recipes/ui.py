"""Bars, panels, buttons and small signs of the play screen."""
import math

from palette import CREAM, GOLD, GOLD_DARK, INK, PANEL, PANEL_LIGHT, WHITE, candy
from resgen.draw import Canvas, Gradient, RadialGradient, darken, lighten, mix, rounded_star
from resgen.recipes import recipe


def coin(c: Canvas, cx, cy, r, squash: float = 1.0):
    """A gold coin with a rim and an embossed star; squash < 1 turns it edge-on."""
    rx = r * squash
    body = c.shape().ellipse((cx - rx, cy - r, cx + rx, cy + r))
    c.fill(body.dilate(r * 0.09), "#8a5206")
    c.fill(body, Gradient([(0, "#ffe680"), (0.5, "#ffc21f"), (1, "#e89a0c")]), box=(cx - rx, cy - r, cx + rx, cy + r))
    inner = c.shape().ellipse((cx - rx * 0.74, cy - r * 0.74, cx + rx * 0.74, cy + r * 0.74))
    c.fill(inner.dilate(r * 0.05) - inner, "#c9800a")
    c.fill(inner, Gradient([(0, "#ffd54a"), (1, "#f5a80f")]), box=(cx - rx, cy - r, cx + rx, cy + r))
    if squash > 0.35:
        star = rounded_star(c.w, c.h, cx, cy + r * 0.04, r * 0.48, r * 0.22, 5, -90, r * 0.04)
        if squash < 1:
            star = _squash(c, star, cx, squash)
        c.fill(star.offset(0, r * 0.05), "#c9800a")
        c.fill(star, "#fff2a8")
    shine = c.shape().ellipse((cx - rx * 0.6, cy - r * 0.8, cx + rx * 0.1, cy - r * 0.3))
    c.fill(shine & body, WHITE, alpha=0.45)


def _squash(c: Canvas, shape, cx, factor):
    img = shape.img
    w = img.width
    narrow = img.resize((max(1, round(w * factor)), img.height))
    out = c.shape()
    out.img.paste(narrow, (round(cx * c.ss - narrow.width / 2), 0))
    return out


@recipe
def gold_coin(w, h):
    c = Canvas(w, h)
    coin(c, w / 2, h / 2, min(w, h) / 2 - 2)
    return c.result()


@recipe
def plus_badge(w, h, colour="#3cc45a"):
    """A round green '+' sign: buy more."""
    c = Canvas(w, h)
    r = min(w, h) / 2 - 2.5
    disc = c.shape().circle(w / 2, h / 2, r)
    candy(c, disc, colour, depth=0, rim=2, rim_colour="#ffffff", shine=0.3)
    t = r * 0.26
    cross = c.shape().rect((w / 2 - t, h / 2 - r * 0.6, w / 2 + t, h / 2 + r * 0.6), r=t * 0.6)
    cross = cross | c.shape().rect((w / 2 - r * 0.6, h / 2 - t, w / 2 + r * 0.6, h / 2 + t), r=t * 0.6)
    c.fill(cross.dilate(1.2), darken(colour, 0.4))
    c.fill(cross, WHITE)
    return c.result()


@recipe
def number_strip(w, h):
    """Dark translucent pill behind a row of numbers."""
    c = Canvas(w, h)
    s = c.shape().rect((1, 1, w - 1, h - 1), r=(h - 2) / 2)
    c.fill(s, PANEL, alpha=0.72)
    c.fill(s - s.offset(0, 2), WHITE, alpha=0.25)
    c.fill(s.erode(2) - s.erode(2).offset(0, -2), INK, alpha=0.25)
    return c.result()


@recipe
def score_plate(w, h):
    """The plate under the score: deep panel with a golden rim."""
    c = Canvas(w, h)
    s = c.shape().rect((4, 4, w - 4, h - 6), r=(h - 10) / 2)
    c.shadow(s, 0, 2, 1.5, "#00000050")
    c.fill(s.dilate(3), Gradient([(0, "#ffe27a"), (1, GOLD_DARK)]))
    c.fill(s, Gradient([(0, "#3a2170"), (1, "#5b3a9e")]))
    c.fill(s.erode(3) - s.erode(3).offset(0, 3), "#000000", alpha=0.25)
    return c.result()


def gold_plate(c: Canvas, w, middle, height):
    """The dark pill the gold count is written on, the width of the canvas."""
    pill = c.shape().rect((3, middle - height / 2, w - 3, middle + height / 2), r=height / 2)
    c.fill(pill.dilate(2.5), INK)
    c.fill(pill, Gradient([(0, "#6c4cb0"), (1, "#4a2f84")]))
    c.fill(pill.erode(2.5) - pill.erode(2.5).offset(0, 3), WHITE, alpha=0.18)
    return pill


@recipe
def gold_button(w, h, plate_height=40):
    """The play screen's gold count: the common gold plate, the size the dialogs lay theirs over it,
    with a coin inside its left end no taller than the plate, so a dialog's bar covers it whole; the
    '+' badge and digits are placed by the game."""
    c = Canvas(w, h)
    gold_plate(c, w, h / 2, plate_height)
    r = plate_height / 2 - 2
    coin(c, 3 + plate_height / 2, h / 2, r)
    return c.result()


def _gift(c: Canvas, w, h, box_colour, ribbon):
    k = w / 100
    lid = c.shape().rect((10 * k, 36 * k, 90 * k, 56 * k), r=6 * k)
    base = c.shape().rect((16 * k, 52 * k, 84 * k, 94 * k), r=7 * k)
    bow = c.shape()
    bow.smooth_poly([(50 * k, 36 * k), (30 * k, 14 * k), (20 * k, 26 * k), (28 * k, 36 * k)], steps=8)
    bow.smooth_poly([(50 * k, 36 * k), (70 * k, 14 * k), (80 * k, 26 * k), (72 * k, 36 * k)], steps=8)
    whole = lid | base | bow
    c.shadow(whole, 0, 3 * k, 2 * k, "#00000040")
    c.fill(whole.dilate(3 * k), darken(box_colour, 0.55))
    c.fill(base, Gradient([(0, box_colour), (1, darken(box_colour, 0.2))]), box=(0, 52 * k, w, 94 * k))
    c.fill(lid, Gradient([(0, lighten(box_colour, 0.2)), (1, box_colour)]), box=(0, 36 * k, w, 56 * k))
    band = c.shape().rect((43 * k, 36 * k, 57 * k, 94 * k))
    c.fill(band & (lid | base), ribbon)
    c.fill(bow, Gradient([(0, lighten(ribbon, 0.25)), (1, ribbon)]), box=(0, 14 * k, w, 36 * k))
    c.fill(c.shape().circle(50 * k, 36 * k, 7 * k).dilate(2 * k), darken(ribbon, 0.45))
    c.fill(c.shape().circle(50 * k, 36 * k, 7 * k), lighten(ribbon, 0.15))
    c.fill(c.shape().rect((14 * k, 38 * k, 86 * k, 43 * k), r=2 * k) & lid, WHITE, alpha=0.35)


GIFT_COLOURS = {1: ("#ef4f6a", "#ffd23f"), 2: ("#3f8cf0", "#ffe066"), 3: ("#34b36b", "#ff8fae"),
                4: ("#9b5de5", "#7cf2c0")}


@recipe
def gift_box(w, h, scheme=1):
    c = Canvas(w, h)
    _gift(c, w, h, *GIFT_COLOURS[scheme])
    return c.result()


@recipe
def alert_dot(w, h):
    """Red dot with '!': something is waiting."""
    c = Canvas(w, h)
    r = min(w, h) / 2 - 2
    dot = c.shape().circle(w / 2, h / 2, r)
    c.fill(dot.dilate(2), WHITE)
    c.fill(dot, Gradient([(0, "#ff6b6b"), (1, "#d61f3a")]))
    mark = c.shape().line([(w / 2, h / 2 - r * 0.55), (w / 2, h / 2 + r * 0.12)], r * 0.32)
    mark = mark | c.shape().circle(w / 2, h / 2 + r * 0.52, r * 0.17)
    c.fill(mark, WHITE)
    return c.result()


def _chest(c: Canvas, x0, w, h, colour, trim):
    """A treasure chest w wide from x0, standing on the picture's foot."""
    k = w / 100
    foot = h / k

    def box(left, top, right, bottom):
        """A rectangle in hundredths of the chest's width."""
        return (x0 + left * k, top * k, x0 + right * k, bottom * k)

    body = c.shape().rect(box(10, 46, 90, foot - 4), r=9 * k)
    lid = c.shape().rect(box(6, 20, 94, 52), r=14 * k)
    whole = body | lid
    c.shadow(whole, 0, 3 * k, 2 * k, "#00000045")
    c.fill(whole.dilate(3 * k), darken(colour, 0.6))
    c.fill(body, Gradient([(0, colour), (1, darken(colour, 0.25))]), box=(0, 46 * k, c.w, h))
    c.fill(lid, Gradient([(0, lighten(colour, 0.22)), (1, colour)]), box=(0, 20 * k, c.w, 52 * k))
    bands = c.shape().rect((0, 46 * k, c.w, 52 * k)) | c.shape().rect(box(20, 20, 30, foot)) \
        | c.shape().rect(box(70, 20, 80, foot))
    c.fill(bands & whole, trim)
    c.fill(c.shape().rect(box(12, 24, 88, 30), r=3 * k) & lid, WHITE, alpha=0.3)
    return body


@recipe
def mystery_box(w, h, chest_w=112):
    """A treasure chest with a question mark, chest_w wide in the middle of a wider frame: the game
    puts the frame's left edge on the window's, and writes its 'unlocked' label on the lower band."""
    c = Canvas(w, h)
    k = chest_w / 100
    cx = w / 2
    glow = c.shape().circle(cx, 60 * k, 38 * k).blur(5 * k)
    c.fill(glow, "#fff0a0", alpha=0.8)
    _chest(c, cx - chest_w / 2, chest_w, h, "#8a4fd8", GOLD)
    q = c.shape().circle(cx, 46 * k, 12 * k)
    c.fill(q.dilate(2.5 * k), INK)
    c.fill(q, Gradient([(0, "#fff3a6"), (1, GOLD)]))
    mark = c.shape().arc(cx, 43 * k, 4.5 * k, 4 * k, 180, 400, 3 * k) | c.shape().circle(cx, 53 * k, 1.8 * k)
    c.fill(mark, INK)
    return c.result()


@recipe
def mystery_box_locked(w, h, track_y=76, chest_w=112):
    """The chest, dimmed and padlocked, with a track for the progress bar at track_y from the top."""
    c = Canvas(w, h)
    k = chest_w / 100
    _chest(c, (w - chest_w) / 2, chest_w, h, "#7b6f93", "#b7aec8")
    lock(c, w / 2, 36 * k, 13 * k)
    track = c.shape().rect((w / 2 - 45, track_y - 10, w / 2 + 45, track_y + 10), r=10)
    c.fill(track.dilate(2), INK)
    c.fill(track, "#2b1d45")
    return c.result()


def lock(c: Canvas, cx, cy, r):
    shackle = c.shape().arc(cx, cy - r * 0.25, r * 0.55, r * 0.7, 180, 360, r * 0.28)
    shackle = shackle | c.shape().line([(cx - r * 0.55, cy - r * 0.25), (cx - r * 0.55, cy + r * 0.2)], r * 0.28)
    shackle = shackle | c.shape().line([(cx + r * 0.55, cy - r * 0.25), (cx + r * 0.55, cy + r * 0.2)], r * 0.28)
    body = c.shape().rect((cx - r * 0.85, cy, cx + r * 0.85, cy + r * 1.2), r=r * 0.25)
    c.fill((shackle | body).dilate(r * 0.14), INK)
    c.fill(shackle, "#c9cdd8")
    c.fill(body, Gradient([(0, "#ffd54a"), (1, "#e09a10")]), box=(0, cy, c.w, cy + r * 1.2))
    hole = c.shape().circle(cx, cy + r * 0.5, r * 0.17) | c.shape().rect(
        (cx - r * 0.07, cy + r * 0.5, cx + r * 0.07, cy + r * 0.9))
    c.fill(hole, INK)


@recipe
def progress_bar(w, h):
    c = Canvas(w, h)
    s = c.shape().rect((1, 1, w - 1, h - 1), r=(h - 2) / 2)
    c.fill(s, Gradient([(0, "#b6ff7a"), (0.5, "#5fd34a"), (1, "#2f9e3a")]))
    c.fill(s.erode(1.5) & c.shape().rect((0, 0, w, h * 0.42)), WHITE, alpha=0.45)
    return c.result()


@recipe
def round_button(w, h, colour, glyph):
    c = Canvas(w, h)
    r = min(w, h) / 2 - 5
    disc = c.shape().circle(w / 2, h / 2 - 1.5, r)
    candy(c, disc, colour, depth=4, rim=2.5, rim_colour=INK)
    g = c.shape()
    if glyph == "pause":
        bw, bh = r * 0.24, r * 0.95
        for dx in (-r * 0.28, r * 0.28):
            g.rect((w / 2 + dx - bw / 2, h / 2 - 1.5 - bh / 2, w / 2 + dx + bw / 2, h / 2 - 1.5 + bh / 2), r=bw * 0.45)
    c.fill(g.offset(0, 2).dilate(0.5), darken(colour, 0.45))
    c.fill(g, WHITE)
    return c.result()


@recipe
def prop_tile(w, h):
    """The light tile a prop icon stands on."""
    c = Canvas(w, h)
    tile = c.shape().rect((5, 4, w - 5, h - 9), r=22)
    candy(c, tile, "#fff2cf", depth=5, rim=2.5, rim_colour=INK, shine=0.5)
    return c.result()


@recipe
def prop_socket(w, h):
    """The dark socket behind each prop button."""
    c = Canvas(w, h)
    s = c.shape().rect((3, 3, w - 3, h - 3), r=26)
    c.fill(s, "#2a1747", alpha=0.75)
    c.fill(s - s.offset(0, -3), WHITE, alpha=0.18)
    return c.result()


@recipe
def prop_locked(w, h):
    """A locked prop: grey tile with a padlock."""
    c = Canvas(w, h)
    tile = c.shape().rect((5, 4, w - 5, h - 9), r=22)
    candy(c, tile, "#b9b2c9", depth=5, rim=2.5, rim_colour=INK, shine=0.35)
    lock(c, w / 2, h * 0.36, min(w, h) * 0.22)
    return c.result()


@recipe
def arrow_down(w, h):
    """The picker's pointer: a plump arrow pointing down."""
    c = Canvas(w, h)
    k = w / 44
    arrow = c.shape().rect((w / 2 - 9 * k, 4, w / 2 + 9 * k, h * 0.52), r=6 * k)
    arrow = arrow | c.shape().smooth_poly([(3 * k, h * 0.45), (w - 3 * k, h * 0.45), (w / 2, h - 4)], steps=3)
    c.fill(arrow.dilate(2.5), INK)
    c.fill(arrow, Gradient([(0, "#fff3a6"), (1, "#ffb21f")]))
    c.fill(c.shape().rect((w / 2 - 5 * k, 8, w / 2 - 1 * k, h * 0.45), r=2 * k), WHITE, alpha=0.5)
    return c.result()


@recipe
def white_ring(w, h):
    c = Canvas(w, h)
    r = min(w, h) / 2 - 1.5
    ring = c.shape().circle(w / 2, h / 2, r) - c.shape().circle(w / 2, h / 2, r - 3.5)
    c.fill(ring, WHITE)
    c.fill(c.shape().circle(w / 2, h / 2, r - 3.5), WHITE, alpha=0.25)
    return c.result()


@recipe
def pointing_hand(w, h, tip=(15, 13)):
    """A cartoon hand pointing up-left with the index fingertip at `tip` (from the top-left)."""
    c = Canvas(w, h)
    tx, ty = tip
    s = 0.82

    def p(dx, dy):
        return tx + dx * s, ty + dy * s

    finger = c.shape().line([p(2, 2), p(24, 36)], 15 * s)
    palm = c.shape().smooth_poly([p(16, 30), p(44, 26), p(64, 44), p(64, 74), p(42, 84), p(20, 66), p(12, 46)],
                                 steps=8)
    knuckles = c.shape()
    for dx, dy in ((39, 37), (50, 43), (59, 53)):
        knuckles.circle(*p(dx, dy), 8 * s)
    thumb = c.shape().line([p(14, 52), p(6, 66)], 12 * s)
    cuff = c.shape().rect((*p(34, 72), *p(70, 88)), r=6 * s)
    hand = finger | palm | knuckles | thumb
    c.shadow(hand | cuff, 2, 3, 2, "#00000040")
    c.fill((hand | cuff).dilate(2.6), INK)
    c.fill(hand, Gradient([(0, "#fff1e4"), (1, "#ffd2b0")]))
    c.fill(cuff, "#4a95f2")
    nail = c.shape().ellipse((*p(-2, -2), *p(8, 8)))
    c.fill(nail & finger, "#ffe6ea")
    return c.result()


@recipe
def hud_checkmark(w, h):
    """The white tick of the progress display's "done" look."""
    c = Canvas(w, h)
    c.fill(c.shape().line([(w * 0.18, h * 0.52), (w * 0.4, h * 0.74), (w * 0.84, h * 0.26)], w * 0.12), WHITE)
    return c.result()
