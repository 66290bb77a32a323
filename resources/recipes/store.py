"""The store, the lucky-spin wheel and the new-player gift: panels, buttons and their small signs."""
import math

from palette import GOLD, GOLD_DARK, INK, PANEL_LIGHT, WHITE, candy
from cats import draw_cat
from props import magic_fish
from resgen import text as textlib
from resgen.draw import Canvas, Gradient, RadialGradient, darken, lighten, rgba
from resgen.recipes import recipe
from ui import coin


def _panel(c: Canvas, box, radius, top="#7a55c4", bottom="#4b2f80", rim=GOLD_DARK):
    """A raised violet panel with a golden rim and a bright upper lip."""
    s = c.shape().rect(box, r=radius)
    c.shadow(s, 0, 4, 3, "#00000066")
    c.fill(s.dilate(5), Gradient([(0, "#ffe27a"), (1, rim)]))
    c.fill(s.dilate(1.5), INK)
    c.fill(s, Gradient([(0, top), (1, bottom)]))
    c.fill(s - s.offset(0, 4), WHITE, alpha=0.3)
    return s


@recipe
def close_cross(w, h, colour="#ef4f6a"):
    """A round red button with a white cross: close."""
    c = Canvas(w, h)
    r = min(w, h) / 2 - 5
    disc = c.shape().circle(w / 2, h / 2 - 1.5, r)
    candy(c, disc, colour, depth=3, rim=2.5, rim_colour=INK)
    d = r * 0.42
    cross = c.shape().line([(w / 2 - d, h / 2 - 1.5 - d), (w / 2 + d, h / 2 - 1.5 + d)], r * 0.28)
    cross = cross | c.shape().line([(w / 2 + d, h / 2 - 1.5 - d), (w / 2 - d, h / 2 - 1.5 + d)], r * 0.28)
    c.fill(cross.offset(0, 2), darken(colour, 0.45))
    c.fill(cross, WHITE)
    return c.result()


@recipe
def section_bar(w, h):
    """A light strip across a panel that holds one offer."""
    c = Canvas(w, h)
    s = c.shape().rect((3, 3, w - 3, h - 5), r=(h - 8) / 2.6)
    c.fill(s.offset(0, 2).dilate(2.5), INK)
    c.fill(s.dilate(2.5), INK)
    c.fill(s, Gradient([(0, "#fffaf0"), (1, "#ffe4bd")]))
    c.fill(s - s.offset(0, 3), WHITE, alpha=0.8)
    return c.result()


@recipe
def store_offer_section(w, h, row_h=130):
    """The store's offer row, at the picture's middle where the game centres it, and above it the
    picture of what it offers: coins pouring out of a video screen onto a pile, a cat beside it. The
    picture's lower half stays empty (the sheet trims it)."""
    c = Canvas(w, h, ss=2)
    mid = h / 2
    art_bottom = mid - row_h / 2 - 14
    cx, cy = w / 2, art_bottom * 0.5
    c.fill(c.shape().circle(cx, cy, art_bottom * 0.46).blur(art_bottom * 0.05), "#ffe9a8", alpha=0.55)
    burst = c.shape()
    for i in range(14):
        a0 = math.radians(i * 360 / 14)
        a1 = a0 + math.radians(360 / 14 * 0.5)
        r = art_bottom * 0.5
        burst.poly([(cx, cy), (cx + math.cos(a0) * r, cy + math.sin(a0) * r), (cx + math.cos(a1) * r, cy + math.sin(a1) * r)])
    c.fill(burst.blur(3), RadialGradient([(0, rgba("#fff3a0", 0.7)), (1, rgba("#fff3a0", 0))], (cx, cy), art_bottom * 0.5))
    # the video screen
    sw, sh = w * 0.5, art_bottom * 0.36
    sx, sy = cx - sw / 2, cy - sh * 0.75
    screen = c.shape().rect((sx, sy, sx + sw, sy + sh), r=sh * 0.12)
    c.shadow(screen, 0, 6, 4, "#00000040")
    c.fill(screen.dilate(6), INK)
    c.fill(screen, Gradient([(0, "#7a55c4"), (1, "#3b2370")]))
    glass = c.shape().rect((sx + 16, sy + 16, sx + sw - 16, sy + sh - 16), r=sh * 0.08)
    c.fill(glass, Gradient([(0, "#c9f0ff"), (1, "#7cc8f2")]))
    play_button(c, cx, sy + sh / 2, sh * 0.26)
    # coins leaving the screen for the pile
    for fx, fy, fr in ((0.62, 0.62, 0.055), (0.7, 0.72, 0.05), (0.55, 0.74, 0.045)):
        coin(c, w * fx, art_bottom * fy, art_bottom * fr)
    pile = [(0.5, 0.93), (0.42, 0.95), (0.58, 0.95), (0.35, 0.97), (0.65, 0.97), (0.46, 0.88), (0.54, 0.88),
            (0.5, 0.83)]
    for fx, fy in sorted(pile, key=lambda p: p[1]):
        coin(c, w * fx, art_bottom * fy - art_bottom * 0.04, art_bottom * 0.06)
    cat = draw_cat(round(art_bottom * 0.3), round(art_bottom * 0.3), 2)
    c.paste(cat, w * 0.08, art_bottom * 0.68)
    # the offer row
    row = c.shape().rect((3, mid - row_h / 2 + 3, w - 3, mid + row_h / 2 - 5), r=(row_h - 8) / 2.6)
    c.fill(row.offset(0, 2).dilate(2.5), INK)
    c.fill(row.dilate(2.5), INK)
    c.fill(row, Gradient([(0, "#fffaf0"), (1, "#ffe4bd")]), box=row.bbox())
    c.fill(row - row.offset(0, 3), WHITE, alpha=0.8)
    return c.result()


def play_button(c: Canvas, cx, cy, r):
    """A round red play button: a candy disc with a white triangle, set a little right of the
    disc's middle so that it looks centred."""
    disc = c.shape().circle(cx, cy, r)
    candy(c, disc, "#f2545b", depth=r * 0.08, rim=r * 0.07, rim_colour=INK, shine=0.3)
    t = r * 0.46
    tx = cx + t * 0.18
    tri = c.shape().poly([(tx - t * 0.5, cy - t * 0.87), (tx + t, cy), (tx - t * 0.5, cy + t * 0.87)])
    tri = tri.erode(t * 0.1).dilate(t * 0.1)
    c.fill(tri.offset(0, r * 0.05), darken("#f2545b", 0.4))
    c.fill(tri, WHITE)


@recipe
def timer_glyph(w, h, char, style, digit_w=None, slot="#24124a"):
    """A countdown glyph on a dark slot filling its cell: side by side the glyphs make one dark plate,
    which hides what lies under the countdown."""
    c = Canvas(w, h)
    c.fill(c.shape().rect((0, 2, w, h - 2)), slot)
    c.fill(c.shape().rect((0, 2, w, 6)), WHITE, alpha=0.12)
    glyph = textlib.render_glyph(char, "en", w, h - 6, style, ref_w=digit_w)
    c.paste(glyph, 0, 3)
    return c.result()


@recipe
def pill_button(w, h, colour="#3cc45a"):
    """A plump button without text (the game puts the words on it)."""
    c = Canvas(w, h)
    s = c.shape().rect((5, 4, w - 5, h - 9), r=(h - 13) / 2)
    candy(c, s, colour, depth=5, rim=2.5, rim_colour=INK, shine=0.4)
    return c.result()


@recipe
def video_icon(w, h, colour="#ffffff"):
    """A film camera: a rounded body with a lens cone, for 'watch a video'."""
    c = Canvas(w, h)
    body = c.shape().rect((3, h * 0.22, w * 0.68, h * 0.78), r=h * 0.14)
    lens = c.shape().poly([(w * 0.64, h * 0.5), (w - 3, h * 0.22), (w - 3, h * 0.78)])
    cam = body | lens
    c.fill(cam.dilate(2.5), INK)
    c.fill(cam, colour)
    play = c.shape().poly([(w * 0.26, h * 0.36), (w * 0.26, h * 0.64), (w * 0.48, h * 0.5)])
    c.fill(play, "#e2415f")
    return c.result()


@recipe
def loading_circle(w, h):
    """A ring of dots fading round: waiting."""
    c = Canvas(w, h)
    r = min(w, h) / 2 - 4
    for i in range(8):
        a = math.radians(i * 45 - 90)
        dot = c.shape().circle(w / 2 + math.cos(a) * r * 0.78, h / 2 + math.sin(a) * r * 0.78, r * 0.2)
        c.fill(dot.dilate(1.5), INK, alpha=0.5 + i / 16)
        c.fill(dot, WHITE, alpha=0.3 + i * 0.1)
    return c.result()


@recipe
def light_rays(w, h, count=16, colour="#fff3a0"):
    """A soft burst of rays that turns behind a prize."""
    c = Canvas(w, h, ss=2)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2
    rays = c.shape()
    for i in range(count):
        a0 = math.radians(i * 360 / count)
        a1 = a0 + math.radians(360 / count * 0.45)
        rays.poly([(cx, cy), (cx + math.cos(a0) * r, cy + math.sin(a0) * r), (cx + math.cos(a1) * r, cy + math.sin(a1) * r)])
    # the rays fade out well inside the picture, so no edge shows however large it is drawn
    fade = RadialGradient([(0, rgba(colour, 0.6)), (0.5, rgba(colour, 0.45)), (0.92, rgba(colour, 0))], (cx, cy), r)
    c.fill(rays.blur(2), fade)
    c.fill(c.shape().circle(cx, cy, r * 0.45).blur(r * 0.2), WHITE, alpha=0.6)
    return c.result()


@recipe
def gold_bar_bg(w, h):
    """The dark pill the gold count sits on; the coin overlaps its left end."""
    c = Canvas(w, h)
    s = c.shape().rect((3, 4, w - 3, h - 4), r=(h - 8) / 2)
    c.fill(s.dilate(2.5), INK)
    c.fill(s, Gradient([(0, "#6c4cb0"), (1, "#4a2f84")]))
    c.fill(s.erode(2.5) - s.erode(2.5).offset(0, 3), WHITE, alpha=0.18)
    return c.result()


@recipe
def back_home(w, h):
    """A round button with a house: back to the main menu."""
    c = Canvas(w, h)
    r = min(w, h) / 2 - 5
    disc = c.shape().circle(w / 2, h / 2 - 1.5, r)
    candy(c, disc, "#4a95f2", depth=3, rim=2.5, rim_colour=INK)
    k = r / 30
    house = c.shape().poly([(w / 2, h / 2 - 18 * k), (w / 2 + 17 * k, h / 2 - 2 * k), (w / 2 - 17 * k, h / 2 - 2 * k)])
    house = house | c.shape().rect((w / 2 - 11 * k, h / 2 - 4 * k, w / 2 + 11 * k, h / 2 + 14 * k), r=2 * k)
    door = c.shape().rect((w / 2 - 4 * k, h / 2 + 3 * k, w / 2 + 4 * k, h / 2 + 14 * k), r=2 * k)
    c.fill(house.offset(0, 2), darken("#4a95f2", 0.45))
    c.fill(house - door, WHITE)
    return c.result()


@recipe
def gold_pile(w, h, coins=2):
    """A few coins, more for a bigger prize."""
    c = Canvas(w, h)
    r = min(w, h) * 0.2
    spots = [(0.5, 0.62), (0.32, 0.66), (0.68, 0.66), (0.4, 0.42), (0.6, 0.42), (0.5, 0.25)][:coins]
    for fx, fy in sorted(spots, key=lambda p: p[1]):
        coin(c, w * fx, h * fy, r)
    return c.result()


@recipe
def fish_icon(w, h):
    c = Canvas(w, h)
    magic_fish(c, min(w, h) / 100)
    return c.result()


WHEEL_COLOURS = ["#ff8fae", "#ffd23f", "#7cd8f2", "#ffb04d", "#b995f2", "#7fe07a", "#ff8fae", "#ffd23f"]


def _wheel(c: Canvas, w, h, colours, rim):
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 6
    outer = c.shape().circle(cx, cy, r)
    c.shadow(outer, 0, 4, 3, "#00000066")
    c.fill(outer, Gradient([(0, lighten(rim, 0.3)), (1, rim)]))
    inner_r = r * 0.88
    for i, colour in enumerate(colours):
        # Sector i spans 45 degrees clockwise from the top, as the items sit on it.
        a0, a1 = -90 + 45 * i, -90 + 45 * (i + 1)
        pts = [(cx, cy)] + [(cx + math.cos(math.radians(a)) * inner_r, cy + math.sin(math.radians(a)) * inner_r)
                            for a in [a0 + (a1 - a0) * t / 12 for t in range(13)]]
        c.fill(c.shape().poly(pts), colour)
    for i in range(8):
        a = math.radians(-90 + 45 * i)
        c.fill(c.shape().line([(cx, cy), (cx + math.cos(a) * inner_r, cy + math.sin(a) * inner_r)], 3), WHITE,
               alpha=0.85)
    for i in range(16):
        a = math.radians(i * 22.5)
        c.fill(c.shape().circle(cx + math.cos(a) * r * 0.94, cy + math.sin(a) * r * 0.94, r * 0.025), "#fffbe0")
    c.fill(c.shape().circle(cx, cy, inner_r) - c.shape().circle(cx, cy, inner_r - 3), INK, alpha=0.5)


@recipe
def spin_wheel(w, h):
    """The prize wheel: eight bright sectors in a golden ring with lamps."""
    c = Canvas(w, h, ss=2)
    _wheel(c, w, h, WHEEL_COLOURS, GOLD_DARK)
    return c.result()


@recipe
def spin_wheel_grey(w, h):
    """The wheel greyed over: no spin now."""
    c = Canvas(w, h, ss=2)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 6
    c.fill(c.shape().circle(cx, cy, r), "#3a3346", alpha=0.62)
    return c.result()


@recipe
def wheel_hub_ring(w, h):
    """The yellow ring round the wheel's centre button."""
    c = Canvas(w, h)
    r = min(w, h) / 2 - 3
    ring = c.shape().circle(w / 2, h / 2, r) - c.shape().circle(w / 2, h / 2, r * 0.78)
    c.fill(ring.dilate(2), INK)
    c.fill(ring, Gradient([(0, "#fff3a6"), (1, GOLD)]))
    return c.result()


@recipe
def wheel_pointer(w, h):
    """The pointer at the top of the wheel, pointing down into it."""
    c = Canvas(w, h)
    k = w / 60
    drop = c.shape().circle(w / 2, h * 0.36, 24 * k) | c.shape().poly(
        [(w / 2 - 20 * k, h * 0.46), (w / 2 + 20 * k, h * 0.46), (w / 2, h - 4)])
    c.shadow(drop, 0, 3, 2, "#00000055")
    c.fill(drop.dilate(3), INK)
    c.fill(drop, Gradient([(0, "#ff8f8f"), (1, "#d61f3a")]))
    c.fill(c.shape().circle(w / 2, h * 0.36, 9 * k), "#fff3a6")
    return c.result()


@recipe
def wheel_hub(w, h, colour="#ff6b6b"):
    """The round centre of the wheel."""
    c = Canvas(w, h)
    r = min(w, h) / 2 - 5
    disc = c.shape().circle(w / 2, h / 2 - 1.5, r)
    candy(c, disc, colour, depth=4, rim=3, rim_colour=INK, shine=0.35)
    return c.result()


@recipe
def wheel_hub_glow(w, h):
    c = Canvas(w, h)
    r = min(w, h) / 2 - 5
    c.fill(c.shape().circle(w / 2, h / 2 - 1.5, r), WHITE)
    return c.result()


@recipe
def spin_bottom_bar(w, h):
    """The bar at the foot of the lucky spin that carries its state text."""
    c = Canvas(w, h, ss=2)
    s = c.shape().rect((6, 14, w - 6, h + 40), r=40)
    c.fill(s.offset(0, -3).dilate(3), INK)
    c.fill(s, Gradient([(0, PANEL_LIGHT), (1, "#2f1a5c")]))
    c.fill(s - s.offset(0, 4), WHITE, alpha=0.35)
    return c.result()


@recipe
def clock_icon(w, h):
    c = Canvas(w, h)
    r = min(w, h) / 2 - 4
    face = c.shape().circle(w / 2, h / 2, r)
    c.fill(face.dilate(2.5), INK)
    c.fill(face, "#fffaf0")
    c.fill(c.shape().line([(w / 2, h / 2), (w / 2, h / 2 - r * 0.65)], r * 0.16), INK)
    c.fill(c.shape().line([(w / 2, h / 2), (w / 2 + r * 0.45, h / 2 + r * 0.1)], r * 0.16), INK)
    return c.result()


@recipe
def time_box(w, h):
    """A small dark box for two digits of a countdown, with room at its sides for the dots."""
    c = Canvas(w, h)
    s = c.shape().rect((w * 0.13, 3, w * 0.87, h - 3), r=10)
    c.fill(s.dilate(2), INK)
    c.fill(s, Gradient([(0, "#3a2170"), (1, "#24124a")]))
    c.fill(s - s.offset(0, 3), WHITE, alpha=0.25)
    return c.result()


@recipe
def gift_panel(w, h):
    """The panel of the welcome gift and the mystery-box notice."""
    c = Canvas(w, h, ss=2)
    _panel(c, (8, 60, w - 8, h - 10), 26, top="#fff8e6", bottom="#ffd9a0", rim=GOLD_DARK)
    return c.result()


@recipe
def big_coin(w, h):
    c = Canvas(w, h)
    coin(c, w / 2, h / 2, min(w, h) / 2 - 4)
    return c.result()


@recipe
def title_band(w, h, colour="#ef4f6a"):
    """A ribbon band with folded ends for a title."""
    c = Canvas(w, h)
    k = h / 60
    band = c.shape().rect((w * 0.12, 6 * k, w * 0.88, h - 10 * k), r=6 * k)
    ends = c.shape().poly([(2, 16 * k), (w * 0.16, 16 * k), (w * 0.16, h - 2), (2, h - 2), (w * 0.07, h * 0.6)])
    ends = ends | c.shape().poly([(w - 2, 16 * k), (w * 0.84, 16 * k), (w * 0.84, h - 2), (w - 2, h - 2),
                                  (w * 0.93, h * 0.6)])
    c.fill(ends.dilate(2.5), INK)
    c.fill(ends, darken(colour, 0.25))
    c.fill(band.dilate(2.5), INK)
    c.fill(band, Gradient([(0, lighten(colour, 0.2)), (1, colour)]))
    c.fill(band - band.offset(0, 3 * k), WHITE, alpha=0.35)
    return c.result()


@recipe
def night_background(w, h, moon=True):
    """A night sky over rolling hills, with stars: the menus' backdrop. The main menu brings its own
    moon, which rises over it."""
    c = Canvas(w, h, ss=1)
    c.fill(c.shape().rect((0, 0, w, h)), Gradient([(0, "#1b1046"), (0.6, "#4b2f80"), (1, "#8a4fd8")]))
    import random
    rnd = random.Random(7)
    stars = c.shape()
    for _ in range(70):
        x, y, r = rnd.uniform(0, w), rnd.uniform(0, h * 0.7), rnd.uniform(0.6, 2.0)
        stars.circle(x, y, r)
    c.fill(stars, "#fffbe0", alpha=0.8)
    if moon:
        c.fill(c.shape().circle(w * 0.8, h * 0.12, w * 0.07).blur(w * 0.03), "#fff6c0", alpha=0.5)
        c.fill(c.shape().circle(w * 0.8, h * 0.12, w * 0.055), "#fff6c0")
    return c.result()


@recipe
def house(w, h):
    """Hills with a small lit cottage at the foot of the menus. The cottage stands at the right,
    clear of the column of buttons of the main menu above it, and high enough to show over the bars
    along the bottom of the lucky spin."""
    c = Canvas(w, h, ss=1)
    hills = c.shape().ellipse((-w * 0.3, h * 0.35, w * 0.7, h * 1.6)) | c.shape().ellipse(
        (w * 0.3, h * 0.45, w * 1.3, h * 1.7))
    c.fill(hills, Gradient([(0, "#3f2a78"), (1, "#24124a")]))
    k = w / 480
    x0, x1 = 412 * k, 458 * k  # the walls
    foot = h - 104 * k
    top = foot - 38 * k
    mid = (x0 + x1) / 2
    body = c.shape().rect((x0, top, x1, foot), r=4 * k)
    chimney = c.shape().rect((x1 - 13 * k, top - 30 * k, x1 - 5 * k, top - 8 * k), r=2 * k)
    roof = c.shape().poly([(x0 - 8 * k, top + 4 * k), (mid, top - 30 * k), (x1 + 8 * k, top + 4 * k)])
    roof = roof.erode(2 * k).dilate(2 * k)
    c.fill((body | roof | chimney).dilate(2), INK)
    c.fill(chimney, "#8a5ad0")
    c.fill(body, "#6a4aa8")
    c.fill(roof, Gradient([(0, "#ff7088"), (1, "#e2415f")]), box=roof.bbox())
    c.fill(c.shape().rect((x0 + 7 * k, top + 14 * k, x0 + 19 * k, foot + 1), r=3 * k), "#e0902f")
    c.fill(c.shape().rect((x1 - 19 * k, top + 11 * k, x1 - 7 * k, top + 23 * k), r=3 * k), "#ffd23f")
    return c.result()
