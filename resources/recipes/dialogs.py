"""Buttons, icons and panels of the in-game dialogs: pause, game over, stage clear and prop unlock."""
import math

from palette import INK, PANEL, PANEL_LIGHT, WHITE, candy
from resgen import text as textlib
from resgen.draw import Canvas, Gradient, darken, lighten
from resgen.recipes import recipe
from ui import coin


def _outlined_white(c: Canvas, shape, k: float = 1.0):
    """A white sign with the dark rim and drop of the game's icons."""
    c.fill(shape.offset(0, 2 * k).dilate(2.2 * k), INK, alpha=0.6)
    c.fill(shape.dilate(2.2 * k), INK)
    c.fill(shape, WHITE)


def _speaker(c: Canvas, cx, cy, s):
    body = c.shape().rect((cx - s * 0.55, cy - s * 0.22, cx - s * 0.25, cy + s * 0.22), r=s * 0.05)
    cone = c.shape().poly([(cx - s * 0.3, cy - s * 0.22), (cx + s * 0.05, cy - s * 0.5), (cx + s * 0.05, cy + s * 0.5),
                           (cx - s * 0.3, cy + s * 0.22)])
    return body | cone


def _note(c: Canvas, cx, cy, s):
    head1 = c.shape().ellipse((cx - s * 0.55, cy + s * 0.18, cx - s * 0.15, cy + s * 0.5))
    head2 = c.shape().ellipse((cx + s * 0.05, cy + s * 0.06, cx + s * 0.45, cy + s * 0.38))
    stems = c.shape().rect((cx - s * 0.24, cy - s * 0.45, cx - s * 0.14, cy + s * 0.36))
    stems = stems | c.shape().rect((cx + s * 0.36, cy - s * 0.57, cx + s * 0.46, cy + s * 0.24))
    beam = c.shape().poly([(cx - s * 0.24, cy - s * 0.45), (cx + s * 0.46, cy - s * 0.57), (cx + s * 0.46, cy - s * 0.4),
                           (cx - s * 0.24, cy - s * 0.28)])
    return head1 | head2 | stems | beam


@recipe
def dialog_round_button(w, h, colour, glyph):
    """A round candy button with a white sign: play (resume) or a house (home)."""
    c = Canvas(w, h)
    r = min(w, h) / 2 - 5
    cx, cy = w / 2, h / 2 - 1.5
    candy(c, c.shape().circle(cx, cy, r), colour, depth=4, rim=2.5, rim_colour=INK)
    g = c.shape()
    if glyph == "play":
        g = c.shape().smooth_poly([(cx - r * 0.3, cy - r * 0.45), (cx + r * 0.5, cy), (cx - r * 0.3, cy + r * 0.45)],
                                  steps=3)
    elif glyph == "home":
        roof = c.shape().smooth_poly([(cx - r * 0.62, cy - r * 0.02), (cx, cy - r * 0.58), (cx + r * 0.62, cy - r * 0.02)],
                                     steps=2)
        walls = c.shape().rect((cx - r * 0.42, cy - r * 0.1, cx + r * 0.42, cy + r * 0.5), r=r * 0.06)
        door = c.shape().rect((cx - r * 0.12, cy + r * 0.14, cx + r * 0.12, cy + r * 0.5), r=r * 0.05)
        g = (roof | walls) - door
    c.fill(g.offset(0, 2).dilate(0.5), darken(colour, 0.45))
    c.fill(g, WHITE)
    return c.result()


@recipe
def dialog_switch_plate(w, h, colour="#ff9f2e"):
    """The round plate under the pause dialog's switch icons."""
    c = Canvas(w, h)
    r = min(w, h) / 2 - 5
    candy(c, c.shape().circle(w / 2, h / 2 - 1.5, r), colour, depth=4, rim=2.5, rim_colour=INK)
    return c.result()


@recipe
def dialog_switch_icon(w, h, icon):
    """White signs of the pause dialog: sound effects, music and one-tap, each on or off."""
    c = Canvas(w, h)
    s = min(w, h) * 0.8
    cx, cy = w / 2, h / 2
    k = s / 48
    if icon in ("sound_on", "sound_off"):
        sign = _speaker(c, cx - s * 0.05, cy, s)
        if icon == "sound_on":
            for radius in (0.3, 0.5):
                sign = sign | c.shape().arc(cx + s * 0.05, cy, s * radius, s * radius, -45, 45, s * 0.08)
        _outlined_white(c, sign, k)
    elif icon in ("music_on", "music_off"):
        _outlined_white(c, _note(c, cx, cy, s), k)
    elif icon in ("tap_one", "tap_two"):
        ring = c.shape().circle(cx, cy, s * 0.46) - c.shape().circle(cx, cy, s * 0.34)
        ripple = c.shape().arc(cx, cy, s * 0.58, s * 0.58, 200, 340, s * 0.07)
        _outlined_white(c, ring | ripple, k)
        digit = textlib.render("1" if icon == "tap_one" else "2", "en", int(s * 0.6), int(s * 0.6),
                               {"fill": ["#ffffff"], "stroke": INK, "stroke_width": 0.12, "max_size": 1.0, "pad": 1})
        c.paste(digit, cx - digit.width / 2, cy - digit.height / 2)
    if icon.endswith("_off"):
        slash = c.shape().line([(cx - s * 0.48, cy - s * 0.48), (cx + s * 0.48, cy + s * 0.48)], s * 0.13)
        c.fill(slash.dilate(2 * k), INK)
        c.fill(slash, "#f2545b")
    return c.result()


@recipe
def dialog_panel(w, h, colour="#fff6e0", rim="#6a4aa8", lines=()):
    """The body of a dialog: a cream card with a thick rounded frame and a soft inner shade; lines
    (fractions of the height from the top) draw dividers across it."""
    c = Canvas(w, h)
    body = c.shape().rect((6, 6, w - 6, h - 10), r=28)
    c.fill(body.offset(0, 4).dilate(5), INK)
    c.fill(body.dilate(5), rim)
    c.fill(body, Gradient([(0, lighten(colour, 0.3)), (1, colour)]), box=body.bbox())
    inner = c.shape().rect((18, 18, w - 18, h - 22), r=20)
    c.fill(inner - inner.offset(0, 3), darken(colour, 0.12), alpha=0.6)
    for at in lines:
        y = h * at
        c.fill(c.shape().rect((40, y - 1.5, w - 40, y + 1.5), r=1.5), darken(colour, 0.2))
        c.fill(c.shape().rect((40, y + 1.5, w - 40, y + 3), r=1), WHITE, alpha=0.8)
    return c.result()


@recipe
def dialog_close(w, h):
    """A round red button with a white cross."""
    c = Canvas(w, h)
    r = min(w, h) / 2 - 5
    cx, cy = w / 2, h / 2 - 1.5
    candy(c, c.shape().circle(cx, cy, r), "#f2545b", depth=3, rim=2.5, rim_colour=INK)
    d = r * 0.42
    cross = c.shape().line([(cx - d, cy - d), (cx + d, cy + d)], r * 0.28)
    cross = cross | c.shape().line([(cx - d, cy + d), (cx + d, cy - d)], r * 0.28)
    c.fill(cross.offset(0, 2), darken("#f2545b", 0.45))
    c.fill(cross, WHITE)
    return c.result()


@recipe
def dialog_wide_button(w, h, colour, icon=None, top=6):
    """A wide candy button whose face starts top pixels down (room above it for a label laid on its
    edge); the video button carries a film-and-play sign at its left."""
    c = Canvas(w, h)
    body = c.shape().rect((6, top, w - 6, h - 12), r=(h - 12 - top) / 2)
    candy(c, body, colour, depth=5, rim=3, rim_colour=INK, shine=0.4)
    if icon == "video":
        s = (h - 12 - top) * 0.62
        cx, cy = 14 + s * 0.75, (h - 12 + top) / 2
        screen = c.shape().rect((cx - s * 0.6, cy - s * 0.42, cx + s * 0.6, cy + s * 0.42), r=s * 0.14)
        play = c.shape().poly([(cx - s * 0.16, cy - s * 0.22), (cx + s * 0.26, cy), (cx - s * 0.16, cy + s * 0.22)])
        c.fill(screen.dilate(2), INK)
        c.fill(screen - play, WHITE)
    elif icon == "arrow":
        s = (h - 12 - top) * 0.5
        cx, cy = w / 2, (h - 12 + top) / 2
        arrow = c.shape().rect((cx - s * 0.9, cy - s * 0.22, cx + s * 0.1, cy + s * 0.22), r=s * 0.1)
        arrow = arrow | c.shape().smooth_poly([(cx, cy - s * 0.62), (cx + s * 0.95, cy), (cx, cy + s * 0.62)], steps=3)
        c.fill(arrow.offset(0, 3).dilate(2.5), darken(colour, 0.45))
        c.fill(arrow.dilate(2.5), INK)
        c.fill(arrow, WHITE)
    return c.result()


@recipe
def dialog_plate(w, h):
    """A dark rounded strip that numbers are read on."""
    c = Canvas(w, h)
    s = c.shape().rect((4, 4, w - 4, h - 4), r=(h - 8) / 2)
    c.fill(s.dilate(3), INK)
    c.fill(s, Gradient([(0, PANEL), (1, PANEL_LIGHT)]), box=s.bbox())
    c.fill(s - s.offset(0, 4), WHITE, alpha=0.15)
    return c.result()


@recipe
def dialog_burst_badge(w, h, colour="#f2545b", shift=0):
    """A red starburst seal, for the word "free"; shift moves it right of the picture's middle, under
    a word the game sets right of the middle."""
    c = Canvas(w, h)
    r = min(w, h) / 2 - 5 - shift * h / w
    burst = c.shape().poly([(w / 2 + shift + (r if i % 2 == 0 else r * 0.82) * math.cos(math.radians(i * 360 / 28)) * (w / h),
                             h / 2 + (r if i % 2 == 0 else r * 0.82) * math.sin(math.radians(i * 360 / 28)))
                            for i in range(28)])
    c.fill(burst.offset(0, 3).dilate(2.5), INK)
    c.fill(burst.dilate(2.5), INK)
    c.fill(burst, Gradient([(0, lighten(colour, 0.2)), (1, colour)]), box=burst.bbox())
    return c.result()


@recipe
def dialog_spinner(w, h):
    """A ring of dots fading round, the wait sign."""
    c = Canvas(w, h)
    r = min(w, h) / 2 - 6
    for i in range(8):
        a = math.radians(i * 45 - 90)
        dot = c.shape().circle(w / 2 + r * math.cos(a), h / 2 + r * math.sin(a), 3 + i * 0.45)
        c.fill(dot.dilate(1.5), INK, alpha=0.5 + i * 0.06)
        c.fill(dot, WHITE, alpha=0.35 + i * 0.09)
    return c.result()


@recipe
def dialog_count_badge(w, h, text, pill=None, shift=0):
    """A yellow pill with a count on it ("x3"), pill (w, h) big, moved shift pixels from the frame's
    middle: the game centres the frame on a fixed point, and the shift lays the pill on the corner of
    the picture it counts."""
    c = Canvas(w, h)
    pw, ph = pill or (w, h)
    x0, y0 = (w - pw) / 2 + shift, (h - ph) / 2
    shape = c.shape().rect((x0 + 4, y0 + 4, x0 + pw - 4, y0 + ph - 7), r=(ph - 11) / 2)
    candy(c, shape, "#ffc928", depth=3, rim=2.5, rim_colour=INK, shine=0.4)
    words = textlib.render(text, "en", int(pw - 14), int(ph - 14), {"fill": ["#ffffff"], "stroke": "#7a3410",
                                                                  "stroke_width": 0.16, "max_size": 0.95, "pad": 1})
    c.paste(words, x0 + (pw - words.width) / 2, y0 + (ph - 3 - words.height) / 2)
    return c.result()


@recipe
def dialog_text_plate(w, h):
    """A pale inset strip that a dialog's explanation is written on."""
    c = Canvas(w, h)
    s = c.shape().rect((3, 3, w - 3, h - 3), r=22)
    c.fill(s, "#f3dfb4")
    c.fill(s - s.offset(0, 4), "#c9a46a", alpha=0.7)
    c.fill(s.erode(3) - s.erode(3).offset(0, -3), WHITE, alpha=0.5)
    return c.result()


@recipe
def dialog_ribbon(w, h, colour="#ff6f8e", band_top=None, band_bottom=None):
    """A title ribbon with folded tails, laid across the top of a dialog; the band runs from band_top
    to band_bottom (pixels from the top), where the game centres its title."""
    c = Canvas(w, h)
    band_top = h * 0.12 if band_top is None else band_top
    band_bottom = h * 0.8 if band_bottom is None else band_bottom
    drop = (band_bottom - band_top) * 0.16  # the tails hang lower than the band
    tail = w * 0.12
    tails = c.shape().poly([(2, band_top + drop), (tail + 6, band_top + drop), (tail + 6, band_bottom + drop),
                            (2, band_bottom + drop), (tail * 0.45, (band_top + band_bottom) / 2 + drop)])
    tails = tails | c.shape().poly([(w - 2, band_top + drop), (w - tail - 6, band_top + drop),
                                    (w - tail - 6, band_bottom + drop), (w - 2, band_bottom + drop),
                                    (w - tail * 0.45, (band_top + band_bottom) / 2 + drop)])
    c.fill(tails.dilate(2.5), INK)
    c.fill(tails, darken(colour, 0.25))
    band = c.shape().rect((tail, band_top, w - tail, band_bottom), r=(band_bottom - band_top) * 0.18)
    candy(c, band, colour, depth=4, rim=2.5, rim_colour=INK, shine=0.35)
    return c.result()


@recipe
def dialog_crown(w, h):
    """A gold crown with three points and red gems, for a new best score."""
    c = Canvas(w, h)
    base_y, top_y = h * 0.82, h * 0.14
    crown = c.shape().poly([(w * 0.1, base_y), (w * 0.06, top_y + h * 0.18), (w * 0.3, h * 0.46), (w * 0.5, top_y),
                            (w * 0.7, h * 0.46), (w * 0.94, top_y + h * 0.18), (w * 0.9, base_y)])
    band = c.shape().rect((w * 0.1, h * 0.68, w * 0.9, h * 0.88), r=h * 0.05)
    c.fill((crown | band).offset(0, 3).dilate(3), INK)
    c.fill((crown | band).dilate(3), INK)
    c.fill(crown, Gradient([(0, "#fff2a0"), (1, "#ffb21f")]), box=crown.bbox())
    c.fill(band, Gradient([(0, "#ffd54a"), (1, "#e89a0c")]), box=band.bbox())
    for x, y, r in ((0.06, top_y + h * 0.18, 0.07), (0.5, top_y, 0.08), (0.94, top_y + h * 0.18, 0.07)):
        c.fill(c.shape().circle(w * x, y, h * r).dilate(2), INK)
        c.fill(c.shape().circle(w * x, y, h * r), "#fff6e0")
    for x in (0.3, 0.5, 0.7):
        gem = c.shape().circle(w * x, h * 0.78, h * 0.07)
        c.fill(gem.dilate(1.5), INK)
        c.fill(gem, "#f2545b")
    return c.result()


def _priced_row(row_h, price_x, price_w):
    """Where the coin and the words of a priced row start: the coin follows the widest price."""
    r = row_h * 0.29
    coin_x = price_x + price_w / 2 + row_h * 0.08 + r
    return r, coin_x, coin_x + r + row_h * 0.16


@recipe
def dialog_priced_words(w, h, text, locale, style, row_h, price_x=25, price_w=76, size_cap=None):
    """A price, its coin and the words on one row along the picture's bottom, the rows above left
    clear (the game centres the picture above the middle of its button). The game centres the price
    at price_x on the picture's bottom edge with its digits drawn row_h / 2 higher, so they stand on
    the row; price_w is the widest price."""
    r, coin_x, words_x = _priced_row(row_h, price_x, price_w)
    words = textlib.render(text, locale, int(w - words_x), row_h, style, size_cap=size_cap)
    c = Canvas(w, h)
    coin(c, coin_x, h - row_h / 2, r)
    c.paste(words, words_x, h - row_h)
    out = c.result()
    return out.crop((0, 0, min(w, round(words_x + words.width)), h))


dialog_priced_words.free_width = True
dialog_priced_words.letter_size = lambda w, h, text, locale, style, row_h, price_x=25, price_w=76: (
    textlib.fitted_size(text, locale, int(w - _priced_row(row_h, price_x, price_w)[2]), row_h, style))
