"""The cats of the board, their selected look, and the bursts of popped cats."""
import math

from palette import CATS, INK, PINK, WHITE
from resgen.draw import Canvas, Gradient, RadialGradient, darken, lighten, mix, rounded_star, star_points
from resgen.recipes import recipe

# Cats are drawn on a 100 x 100 grid and scaled to the frame size.
U = 100.0


def _ears(c: Canvas, kind: str, k: float):
    """Outer ear silhouettes and the inner ear shapes."""
    outer, inner = c.shape(), c.shape()
    for side in (-1, 1):
        def x(v):
            return (50 + side * (v - 50)) * k
        if kind == "round":
            outer.ellipse((min(x(7), x(39)), 9 * k, max(x(7), x(39)), 41 * k))
            inner.ellipse((min(x(14), x(32)), 16 * k, max(x(14), x(32)), 34 * k))
        else:
            tip = 3 if kind == "tufted" else 6
            inner_x = 21 if kind == "tufted" else 22
            outer.smooth_poly([(x(10), 46 * k), (x(13), 22 * k), (x(19), tip * k), (x(31), 14 * k),
                               (x(46), 26 * k)], steps=10)
            inner.smooth_poly([(x(18), 38 * k), (x(19), 22 * k), (x(inner_x), (tip + 10) * k), (x(31), 20 * k),
                               (x(38), 28 * k)], steps=10)
    return outer, inner


def _head(c: Canvas, k: float):
    return c.shape().rect((7 * k, 22 * k, 93 * k, 94 * k), r=34 * k)


def _marking(c: Canvas, kind: str, k: float, head, body, rim):
    mark = c.shape()
    colour = lighten(body, 0.75)
    if kind == "muzzle":
        mark.ellipse((26 * k, 58 * k, 74 * k, 92 * k))
        mark.ellipse((42 * k, 30 * k, 58 * k, 62 * k))
    elif kind == "tabby":
        colour = darken(body, 0.32)
        for x0, top, bottom in ((38, 25, 40), (48, 23, 42), (58, 25, 40)):
            mark.line([((x0 + 2) * k, top * k), ((x0 + 2) * k, bottom * k)], 5 * k)
        for side in (-1, 1):
            for y in (64, 73):
                xa, xb = 50 + side * 44, 50 + side * 33
                mark.line([(xa * k, (y - 2) * k), (xb * k, y * k)], 4 * k)
    elif kind == "freckles":
        colour = darken(body, 0.4)
        for side in (-1, 1):
            for dx, dy in ((0, 0), (6, 4), (-1, 8)):
                mark.circle((50 + side * (27 + dx)) * k, (64 + dy) * k, 2.6 * k)
    elif kind == "patch":
        colour = darken(body, 0.45)
        mark.smooth_poly([(54 * k, 38 * k), (76 * k, 36 * k), (84 * k, 52 * k), (74 * k, 66 * k),
                          (56 * k, 64 * k), (50 * k, 52 * k)], steps=10)
    elif kind == "star":
        mark.poly(star_points(50 * k, 36 * k, 10 * k, 4.6 * k))
        colour = "#ffe680"
    c.fill(mark & head, colour)


def _face(c: Canvas, k: float, happy: bool, rim: str):
    eye_y = 56
    for side in (-1, 1):
        ex = 50 + side * 17
        if happy:
            c.fill(c.shape().arc(ex * k, (eye_y + 3) * k, 7 * k, 6 * k, 200, 340, 4.2 * k), INK)
        else:
            c.fill(c.shape().ellipse(((ex - 7.5) * k, (eye_y - 9) * k, (ex + 7.5) * k, (eye_y + 9) * k)), INK)
            c.fill(c.shape().circle((ex - 2.2) * k, (eye_y - 3.5) * k, 3.2 * k), WHITE)
            c.fill(c.shape().circle((ex + 2.6) * k, (eye_y + 3.5) * k, 1.5 * k), WHITE)
        blush = c.shape().ellipse(((50 + side * 31 - 8) * k, 67 * k, (50 + side * 31 + 8) * k, 75 * k))
        c.fill(blush, PINK, alpha=0.55 if happy else 0.4)
    # nose and mouth
    c.fill(c.shape().smooth_poly([(45 * k, 65 * k), (55 * k, 65 * k), (50 * k, 71 * k)], steps=6), "#ff6f91")
    if happy:
        mouth = c.shape().smooth_poly([(41 * k, 73 * k), (59 * k, 73 * k), (55 * k, 83 * k), (45 * k, 83 * k)],
                                      steps=8)
        c.fill(mouth.dilate(1.2 * k), INK)
        c.fill(mouth, "#c23b5c")
        c.fill(mouth & c.shape().ellipse((44 * k, 77 * k, 56 * k, 88 * k)), "#ff8fa3")
    else:
        for side in (-1, 1):
            c.fill(c.shape().arc((50 + side * 4.5) * k, 72 * k, 4.5 * k, 4 * k, 0, 180, 2.4 * k), INK)
    # whiskers
    whiskers = c.shape()
    for side in (-1, 1):
        for dy, tilt in ((0, -3), (6, 3)):
            whiskers.line([((50 + side * 25) * k, (70 + dy) * k), ((50 + side * 45) * k, (70 + dy + tilt) * k)],
                          1.6 * k)
    c.fill(whiskers, darken(rim, 0.2), alpha=0.55)


def _sprout(c: Canvas, k: float):
    """A mint leaf growing from the head."""
    leaf = c.shape().smooth_poly([(50 * k, 24 * k), (56 * k, 12 * k), (68 * k, 4 * k), (66 * k, 16 * k)], steps=8)
    leaf2 = c.shape().smooth_poly([(50 * k, 24 * k), (44 * k, 14 * k), (34 * k, 9 * k), (37 * k, 19 * k)], steps=8)
    stem = c.shape().line([(50 * k, 26 * k), (50 * k, 19 * k)], 3 * k)
    sprout = leaf | leaf2 | stem
    c.fill(sprout.dilate(2.4 * k), "#1a6b36")
    c.fill(sprout, "#9be86f")
    c.fill(c.shape().line([(52 * k, 20 * k), (64 * k, 9 * k)], 1.4 * k), "#4cae4a")


def draw_cat(w: int, h: int, colour: int, selected: bool = False):
    look = CATS[colour]
    k = w / U
    c = Canvas(w, h)
    body = lighten(look["body"], 0.12) if selected else look["body"]
    rim = look["rim"]
    ears, inner_ears = _ears(c, look["ears"], k)
    head = _head(c, k)
    silhouette = head | ears
    c.shadow(silhouette, 0, 2.5 * k, 2.0 * k, "#00000040")
    c.fill(silhouette.dilate(3.2 * k), rim)
    c.fill(silhouette, Gradient([(0, lighten(body, 0.22)), (0.55, body), (1, darken(body, 0.08))]),
           box=(0, 0, w, h))
    c.fill(inner_ears, mix(PINK, body, 0.35))
    if look["ears"] == "tufted":
        # dark lynx tips
        c.fill(ears & c.shape().rect((0, 0, w, 14 * k)), darken(body, 0.45))
    if look["marking"] == "freckles":
        _sprout(c, k)
    _marking(c, look["marking"], k, head, body, rim)
    # soft shine on the forehead
    c.fill(c.shape().ellipse((20 * k, 26 * k, 48 * k, 40 * k)) & head, WHITE, alpha=0.28)
    _face(c, k, selected, rim)
    return c.result()


@recipe
def cat(w, h, colour):
    return draw_cat(w, h, colour, False)


@recipe
def cat_selected(w, h, colour):
    return draw_cat(w, h, colour, True)


@recipe
def selection_ring(w, h):
    """Glow behind a selected cat: a white rounded square with a cool halo, bright on every colour."""
    c = Canvas(w, h)
    k = w / U
    ring = c.shape().rect((5 * k, 5 * k, 95 * k, 95 * k), r=28 * k)
    c.fill(ring.dilate(2 * k).blur(2.5 * k), "#8ff0ff")
    c.fill(ring, RadialGradient([(0, "#ffffff"), (0.7, "#f2fdff"), (1, "#b8f3ff")], (w / 2, h / 2), w * 0.62))
    c.fill(ring - ring.erode(3 * k), "#ffffff")
    return c.result()


@recipe
def burst(w, h, colour):
    """Particle of a popped cat: a plump star in the cat's colour."""
    look = CATS[colour]
    c = Canvas(w, h)
    k = w / U
    star = rounded_star(w, h, w / 2, h / 2 + 3 * k, 46 * k, 24 * k, 5, -90, 5 * k)
    c.fill(star.dilate(2 * k), darken(look["body"], 0.35))
    c.fill(star, RadialGradient([(0, lighten(look["body"], 0.7)), (0.55, lighten(look["body"], 0.15)),
                                 (1, look["body"])], (w / 2, h / 2), w * 0.5))
    return c.result()


@recipe
def sparkle(w, h):
    """Particle of the magic fish's recolouring: a soft four-pointed twinkle."""
    c = Canvas(w, h)
    k = w / U
    glow = c.shape().circle(w / 2, h / 2, 30 * k).blur(8 * k)
    c.fill(glow, "#fff6b0", alpha=0.8)
    pts = []
    for i in range(8):
        a = math.radians(i * 45 - 90)
        r = 48 * k if i % 2 == 0 else 9 * k
        pts.append((w / 2 + r * math.cos(a), h / 2 + r * math.sin(a)))
    c.fill(c.shape().smooth_poly(pts, steps=6), "#ffffff")
    return c.result()


@recipe
def forbid(w, h):
    """'Not this one': a red circle with a bar."""
    c = Canvas(w, h)
    k = w / U
    ring = c.shape().circle(w / 2, h / 2, 44 * k) - c.shape().circle(w / 2, h / 2, 31 * k)
    bar = c.shape().line([(24 * k, 24 * k), (76 * k, 76 * k)], 13 * k) & c.shape().circle(w / 2, h / 2, 40 * k)
    sign = ring | bar
    c.fill(sign.dilate(3 * k), WHITE)
    c.fill(sign, "#e8344a")
    return c.result()
