"""Panels, buttons and signs of the guides, the buy-props dialog and the main menu."""
import math

from cats import draw_cat
from palette import CREAM, GOLD, GOLD_DARK, INK, PANEL, PANEL_LIGHT, WHITE, candy
from resgen import text as textlib
from resgen.draw import Canvas, Gradient, RadialGradient, darken, lighten, rounded_star
from resgen.recipes import recipe
from ui import coin, gold_plate


@recipe
def guide_arrow(w, h):
    """A plump arrow pointing up (the guides turn it to point down at a button)."""
    c = Canvas(w, h)
    k = w / 60
    shaft = c.shape().rect((w / 2 - 11 * k, h * 0.42, w / 2 + 11 * k, h - 4), r=7 * k)
    head = c.shape().smooth_poly([(4 * k, h * 0.5), (w - 4 * k, h * 0.5), (w / 2, 4)], steps=3)
    arrow = shaft | head
    c.shadow(arrow, 0, 2, 2, "#00000050")
    c.fill(arrow.dilate(3), INK)
    c.fill(arrow, Gradient([(0, "#fff3a6"), (1, "#ff9f1a")]))
    c.fill(c.shape().rect((w / 2 - 6 * k, h * 0.5, w / 2 - 2 * k, h - 10), r=2 * k), WHITE, alpha=0.5)
    return c.result()


@recipe
def guide_speech_panel(w, h):
    """The cream speech panel of the guides; the cat sits at its lower left, the words at the right."""
    c = Canvas(w, h)
    body = c.shape().rect((6, 6, w - 6, h - 10), r=34)
    c.shadow(body, 0, 4, 3, "#00000055")
    c.fill(body.dilate(4), INK)
    c.fill(body, Gradient([(0, "#fffdf4"), (1, "#ffe9bd")]))
    c.fill(body.erode(10) - body.erode(10).offset(0, 4), "#e0b878", alpha=0.5)
    for i in range(3):
        c.fill(c.shape().circle(w - 40 - i * 22, h - 30, 5), "#f3c97e")
    return c.result()


@recipe
def guide_cat(w, h, thinking=False):
    """The guide's cat, larger than the board's; a thinking one has a little thought bubble."""
    c = Canvas(w, h)
    size = w * (0.78 if thinking else 0.9)
    cat = draw_cat(round(size), round(size), 2, selected=thinking)
    c.paste(cat, (w - size) / 2 - (w * 0.06 if thinking else 0), h - size)
    if thinking:
        for i, r in enumerate((7, 10, 16)):
            dot = c.shape().circle(w * 0.72 + i * 18, h * 0.28 - i * 22, r * w / 240)
            c.fill(dot.dilate(2.5), INK)
            c.fill(dot, WHITE)
    return c.result()


@recipe
def buy_price_button(w, h):
    """A green price plate of the buy rows."""
    c = Canvas(w, h)
    plate = c.shape().rect((5, 4, w - 5, h - 10), r=(h - 14) / 2)
    candy(c, plate, "#4cc46a", depth=5, rim=2.5, rim_colour=INK, shine=0.35)
    return c.result()


@recipe
def buy_discount_badge(w, h):
    """The red ribbon that carries the discount text."""
    c = Canvas(w, h)
    tag = c.shape().smooth_poly([(6, 6), (w - 6, 6), (w - 16, h / 2), (w - 6, h - 8), (6, h - 8), (16, h / 2)],
                                steps=2)
    c.fill(tag.dilate(2.5), INK)
    c.fill(tag, Gradient([(0, "#ff6b6b"), (1, "#d61f3a")]))
    c.fill(tag & c.shape().rect((0, 0, w, h * 0.38)), WHITE, alpha=0.25)
    return c.result()


@recipe
def common_title_ribbon(w, h):
    """The ribbon a dialog's title is written on."""
    c = Canvas(w, h)
    k = h / 124
    tails = c.shape().smooth_poly([(4, 40 * k), (70 * k, 40 * k), (70 * k, 108 * k), (4, 108 * k), (30 * k, 74 * k)],
                                  steps=2)
    tails = tails | c.shape().smooth_poly(
        [(w - 4, 40 * k), (w - 70 * k, 40 * k), (w - 70 * k, 108 * k), (w - 4, 108 * k), (w - 30 * k, 74 * k)], steps=2)
    band = c.shape().rect((44 * k, 18 * k, w - 44 * k, 96 * k), r=14 * k)
    c.fill((tails | band).dilate(3), INK)
    c.fill(tails, "#b8324f")
    c.fill(band, Gradient([(0, "#ff7a8f"), (1, "#e0435f")]))
    c.fill(band.erode(5) & c.shape().rect((0, 0, w, 44 * k)), WHITE, alpha=0.3)
    return c.result()


@recipe
def common_close_button(w, h):
    c = Canvas(w, h)
    r = min(w, h) / 2 - 5
    disc = c.shape().circle(w / 2, h / 2 - 2, r)
    candy(c, disc, "#ef4f6a", depth=4, rim=2.5, rim_colour=INK)
    t = r * 0.5
    cross = c.shape().line([(w / 2 - t, h / 2 - 2 - t), (w / 2 + t, h / 2 - 2 + t)], r * 0.28)
    cross = cross | c.shape().line([(w / 2 + t, h / 2 - 2 - t), (w / 2 - t, h / 2 - 2 + t)], r * 0.28)
    c.fill(cross.offset(0, 2), darken("#ef4f6a", 0.45))
    c.fill(cross, WHITE)
    return c.result()


@recipe
def common_gold_bar(w, h):
    """The dark pill that the gold amount is written on."""
    c = Canvas(w, h)
    gold_plate(c, w, h / 2, h * 0.72)
    return c.result()


@recipe
def common_shop_row(w, h):
    """A light row of an offer list."""
    c = Canvas(w, h)
    row = c.shape().rect((4, 4, w - 4, h - 8), r=24)
    candy(c, row, "#fff2cf", depth=4, rim=2.5, rim_colour="#b98a4e", shine=0.4)
    return c.result()


@recipe
def common_dialog_panel(w, h):
    """A tall dialog panel: purple frame, cream inside."""
    c = Canvas(w, h)
    outer = c.shape().rect((4, 4, w - 4, h - 6), r=26)
    c.shadow(outer, 0, 3, 3, "#00000060")
    c.fill(outer.dilate(2.5), INK)
    c.fill(outer, Gradient([(0, PANEL_LIGHT), (1, PANEL)]))
    inner = c.shape().rect((16, 40, w - 16, h - 18), r=18)
    c.fill(inner, Gradient([(0, "#fff8e6"), (1, "#ffe7b8")]))
    c.fill(inner - inner.offset(0, 4), "#c79a5a", alpha=0.6)
    return c.result()


# Main menu pieces


@recipe
def menu_button(w, h, colour):
    c = Canvas(w, h)
    pill = c.shape().rect((6, 5, w - 6, h - 12), r=(h - 17) / 2)
    candy(c, pill, colour, depth=6, rim=3, rim_colour=INK, shine=0.35)
    return c.result()


@recipe
def menu_arrow(w, h, colour):
    """The small play triangle at the left of the main buttons."""
    c = Canvas(w, h)
    tri = c.shape().smooth_poly([(8, 6), (w - 6, h / 2), (8, h - 6)], steps=3)
    c.fill(tri.dilate(2.5), INK)
    c.fill(tri, colour)
    return c.result()


@recipe
def menu_trophy(w, h, colour="#ffc928"):
    """A trophy cup: the records."""
    c = Canvas(w, h)
    k = w / 60
    cup = c.shape().smooth_poly([(12 * k, 8 * k), (48 * k, 8 * k), (44 * k, 30 * k), (30 * k, 38 * k),
                                 (16 * k, 30 * k)], steps=6)
    handles = c.shape().arc(12 * k, 18 * k, 8 * k, 8 * k, 90, 270, 3.5 * k) | c.shape().arc(
        48 * k, 18 * k, 8 * k, 8 * k, -90, 90, 3.5 * k)
    stem = c.shape().rect((27 * k, 36 * k, 33 * k, 46 * k)) | c.shape().rect((16 * k, 45 * k, 44 * k, 53 * k),
                                                                             r=3 * k)
    whole = cup | handles | stem
    c.fill(whole.dilate(2.5), INK)
    c.fill(whole, Gradient([(0, lighten(colour, 0.3)), (1, colour)]))
    c.fill(c.shape().rect((18 * k, 11 * k, 24 * k, 26 * k), r=3 * k), WHITE, alpha=0.45)
    return c.result()


def _shopping_cart(c: Canvas, cx, cy, r):
    """A shopping cart seen from the side, pushed to the right: the shop's sign."""
    handle = c.shape().line([(cx - r * 0.72, cy - r * 0.42), (cx - r * 0.5, cy - r * 0.42),
                             (cx - r * 0.3, cy + r * 0.22), (cx + r * 0.5, cy + r * 0.22)], r * 0.11)
    basket = c.shape().poly([(cx - r * 0.44, cy - r * 0.24), (cx + r * 0.66, cy - r * 0.24),
                             (cx + r * 0.5, cy + r * 0.14), (cx - r * 0.3, cy + r * 0.14)])
    slots = c.shape()
    for t in (-0.12, 0.1, 0.32):
        slots.rect((cx + r * (t - 0.035), cy - r * 0.16, cx + r * (t + 0.035), cy + r * 0.06), r=r * 0.03)
    wheels = c.shape().circle(cx - r * 0.2, cy + r * 0.42, r * 0.12) | c.shape().circle(cx + r * 0.4, cy + r * 0.42,
                                                                                        r * 0.12)
    cart = handle | (basket - slots) | wheels
    c.fill(cart.dilate(2), INK)
    c.fill(cart, WHITE)


@recipe
def menu_round_button(w, h, colour, icon):
    """A round candy button carrying a simple icon: a shopping cart with a coin, or a plain disc."""
    c = Canvas(w, h)
    r = min(w, h) / 2 - 6
    cx, cy = w / 2, h / 2 - 2
    candy(c, c.shape().circle(cx, cy, r), colour, depth=5, rim=2.5, rim_colour=INK)
    if icon == "cart":
        coin(c, cx + r * 0.12, cy - r * 0.38, r * 0.24)
        _shopping_cart(c, cx, cy + r * 0.04, r)
    return c.result()


@recipe
def menu_gear(w, h):
    c = Canvas(w, h)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 3
    teeth = c.shape()
    for i in range(8):
        a = math.radians(i * 45)
        teeth.line([(cx + math.cos(a) * r * 0.5, cy + math.sin(a) * r * 0.5),
                    (cx + math.cos(a) * r * 0.88, cy + math.sin(a) * r * 0.88)], r * 0.34)
    g = (teeth | c.shape().circle(cx, cy, r * 0.68)) - c.shape().circle(cx, cy, r * 0.26)
    c.fill(g.dilate(2), INK)
    c.fill(g, WHITE)
    return c.result()


@recipe
def menu_spin_wheel(w, h):
    """The lucky wheel: six coloured slices that turn."""
    c = Canvas(w, h)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 3
    colours = ["#f2545b", "#ffc43d", "#4cc46a", "#4a95f2", "#b36ae6", "#ff8fae"]
    c.fill(c.shape().circle(cx, cy, r + 2), INK)
    for i, col in enumerate(colours):
        a0, a1 = math.radians(i * 60), math.radians(i * 60 + 60)
        pts = [(cx, cy)] + [(cx + math.cos(a0 + (a1 - a0) * t / 8) * r, cy + math.sin(a0 + (a1 - a0) * t / 8) * r)
                            for t in range(9)]
        c.fill(c.shape().poly(pts), col)
    c.fill(c.shape().circle(cx, cy, r * 0.22).dilate(2), INK)
    c.fill(c.shape().circle(cx, cy, r * 0.22), GOLD)
    return c.result()


@recipe
def menu_spin_pointer(w, h):
    c = Canvas(w, h)
    tip = c.shape().smooth_poly([(4, 4), (w - 4, 4), (w / 2, h - 3)], steps=3)
    c.fill(tip.dilate(2.5), INK)
    c.fill(tip, Gradient([(0, "#fff3a6"), (1, GOLD)]))
    return c.result()


@recipe
def menu_mystery_plate(w, h, colour):
    """The wide plate of the mystery-box button; the chest and the words are placed by the game."""
    c = Canvas(w, h)
    pill = c.shape().rect((6, 8, w - 6, h - 12), r=(h - 20) / 2)
    candy(c, pill, colour, depth=5, rim=2.5, rim_colour=INK, shine=0.3)
    return c.result()


@recipe
def menu_score_board(w, h):
    c = Canvas(w, h)
    plate = c.shape().rect((4, 4, w - 4, h - 6), r=(h - 10) / 2)
    c.fill(plate.dilate(2.5), INK)
    c.fill(plate, PANEL, alpha=0.85)
    c.fill(plate.erode(3) - plate.erode(3).offset(0, 3), WHITE, alpha=0.2)
    return c.result()


@recipe
def menu_night_star(w, h, points=5):
    c = Canvas(w, h)
    r = min(w, h) / 2 - 2
    star = rounded_star(w, h, w / 2, h / 2, r, r * 0.45, points, -90, r * 0.08)
    c.glow(star, r * 0.3, "#fff6c0")
    c.fill(star, Gradient([(0, "#fffbe0"), (1, "#ffd84a")]))
    return c.result()


@recipe
def menu_star_band(w, h):
    """Scattered small stars along the left edge of the night sky."""
    c = Canvas(w, h)
    for x, y, r in ((14, 20, 6), (60, 64, 4), (34, 98, 5), (110, 30, 3), (150, 84, 5), (90, 110, 3)):
        s = rounded_star(w, h, x * w / 200, y * h / 120, r, r * 0.45, 4, -90, 0.5)
        c.fill(s, "#fff6c0")
    return c.result()


@recipe
def menu_moon(w, h):
    c = Canvas(w, h)
    r = min(w, h) / 2 - 8
    disc = c.shape().circle(w / 2, h / 2, r)
    c.glow(disc, 8, "#fff6c0")
    c.fill(disc, RadialGradient([(0, "#fffdf0"), (1, "#ffe9a0")], (w * 0.4, h * 0.4), r * 1.2))
    for x, y, cr in ((0.35, 0.55, 0.16), (0.6, 0.35, 0.1), (0.62, 0.66, 0.08)):
        c.fill(c.shape().circle(w * x, h * y, r * cr), "#f2d98a", alpha=0.7)
    return c.result()


@recipe
def menu_logo(w, h, text, locale, style):
    """The game's name over a peeking cat."""
    c = Canvas(w, h)
    cat = draw_cat(round(h * 0.5), round(h * 0.5), 1)
    c.paste(cat, w / 2 - h * 0.25, 0)
    words = textlib.render(text, locale, w, round(h * 0.62), style, (0, 0))
    c.paste(words, (w - words.width) / 2, h * 0.36)
    return c.result()


@recipe
def store_alert_background(w, h):
    """The tall panel of the store-like dialogs, drawn at one pixel per design unit."""
    return common_dialog_panel(w, h)
