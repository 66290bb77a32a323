"""The four props: magic fish, shuffle, rocket and bomb, drawn on a 100 x 100 grid."""
import math

from palette import INK, WHITE
from resgen.draw import Canvas, Gradient, arc_points, darken, lighten, rounded_star
from resgen.recipes import recipe


def _finish(c, shape, k, paint, rim=INK, box=None):
    c.fill(shape.dilate(3.2 * k), rim)
    c.fill(shape, paint, box=box)


def magic_fish(c: Canvas, k: float):
    body = c.shape().smooth_poly([(14 * k, 52 * k), (34 * k, 28 * k), (62 * k, 26 * k), (80 * k, 46 * k),
                                  (64 * k, 72 * k), (34 * k, 74 * k)], steps=10)
    tail = c.shape().smooth_poly([(74 * k, 50 * k), (96 * k, 30 * k), (90 * k, 52 * k), (96 * k, 74 * k)], steps=6)
    fin = c.shape().smooth_poly([(38 * k, 30 * k), (50 * k, 12 * k), (60 * k, 28 * k)], steps=6)
    fish = body | tail | fin
    c.shadow(fish, 0, 3 * k, 2 * k, "#00000040")
    _finish(c, fish, k, Gradient([(0, "#ff9bd0"), (0.6, "#e25aa8"), (1, "#b8338a")]), box=(0, 12 * k, 100 * k,
                                                                                             76 * k))
    belly = c.shape().ellipse((22 * k, 52 * k, 66 * k, 76 * k)) & body
    c.fill(belly, "#ffd3ec")
    for x in (46, 56):
        c.fill(c.shape().arc(x * k, 50 * k, 6 * k, 9 * k, -60, 60, 2.2 * k), darken("#e25aa8", 0.3), alpha=0.8)
    c.fill(c.shape().circle(28 * k, 46 * k, 6.5 * k), INK)
    c.fill(c.shape().circle(26 * k, 44 * k, 2.4 * k), WHITE)
    c.fill(c.shape().arc(20 * k, 58 * k, 4 * k, 3 * k, 20, 160, 2 * k), INK)
    # the magic: a star and twinkles
    star = rounded_star(c.w, c.h, 80 * k, 18 * k, 15 * k, 7 * k, 5, -90, 1.5 * k)
    _finish(c, star, k * 0.8, Gradient([(0, "#fff7b0"), (1, "#ffc21f")]))
    for x, y, r in ((12 * k, 24 * k, 5 * k), (92 * k, 86 * k, 4 * k)):
        tw = c.shape().poly([(x, y - r), (x + r * 0.3, y - r * 0.3), (x + r, y), (x + r * 0.3, y + r * 0.3),
                             (x, y + r), (x - r * 0.3, y + r * 0.3), (x - r, y), (x - r * 0.3, y - r * 0.3)])
        c.fill(tw, "#fff7b0")


def shuffle(c: Canvas, k: float):
    """Two arrows chasing each other round a circle."""
    arrows = c.shape()
    heads = c.shape()
    for start in (200, 20):
        pts = arc_points(50 * k, 50 * k, 30 * k, 30 * k, start, start + 120, 20)
        arrows.line(pts, 11 * k)
        a = math.radians(start + 128)
        hx, hy = 50 * k + 30 * k * math.cos(a), 50 * k + 30 * k * math.sin(a)
        tangent = a + math.pi / 2
        nx, ny = math.cos(tangent), math.sin(tangent)
        px, py = math.cos(a), math.sin(a)
        heads.smooth_poly([(hx + nx * 14 * k, hy + ny * 14 * k), (hx + px * 15 * k - nx * 3 * k,
                                                                  hy + py * 15 * k - ny * 3 * k),
                           (hx - px * 15 * k - nx * 3 * k, hy - py * 15 * k - ny * 3 * k)], steps=3)
    shape = arrows | heads
    c.shadow(shape, 0, 3 * k, 2 * k, "#00000040")
    _finish(c, shape, k, Gradient([(0, "#8df0ff"), (1, "#1fa6d8")]))
    cards = [(-1, "#f2545b"), (1, "#ffc43d")]
    for side, col in cards:
        dot = c.shape().circle(50 * k + side * 9 * k, 50 * k - side * 9 * k, 9 * k)
        _finish(c, dot, k * 0.7, col)


def rocket(c: Canvas, k: float):
    body = c.shape().smooth_poly([(50 * k, 4 * k), (66 * k, 26 * k), (66 * k, 70 * k), (34 * k, 70 * k),
                                  (34 * k, 26 * k)], steps=8)
    fins = c.shape().smooth_poly([(34 * k, 46 * k), (18 * k, 68 * k), (22 * k, 82 * k), (38 * k, 70 * k)], steps=4)
    fins = fins | c.shape().smooth_poly([(66 * k, 46 * k), (82 * k, 68 * k), (78 * k, 82 * k), (62 * k, 70 * k)],
                                        steps=4)
    flame = c.shape().smooth_poly([(38 * k, 72 * k), (62 * k, 72 * k), (56 * k, 86 * k), (50 * k, 98 * k),
                                   (44 * k, 86 * k)], steps=6)
    c.fill(flame.dilate(2 * k), "#ff7a1a")
    c.fill(flame, Gradient([(0, "#fff7b0"), (1, "#ffb21f")]), box=(0, 72 * k, 100 * k, 98 * k))
    ship = body | fins
    c.shadow(ship, 0, 3 * k, 2 * k, "#00000040")
    _finish(c, fins, k, "#e8344a")
    _finish(c, body, k, Gradient([(0, WHITE), (1, "#d8dcea")], angle=0), box=(34 * k, 0, 66 * k, 100 * k))
    nose = body & c.shape().rect((0, 0, 100 * k, 22 * k))
    c.fill(nose, "#e8344a")
    window = c.shape().circle(50 * k, 38 * k, 8.5 * k)
    c.fill(window.dilate(2.8 * k), INK)
    c.fill(window, Gradient([(0, "#9fe8ff"), (1, "#3a8fd8")]))
    c.fill(c.shape().circle(47.5 * k, 35.5 * k, 2.8 * k), WHITE, alpha=0.8)
    c.fill(c.shape().rect((40 * k, 62 * k, 60 * k, 68 * k), r=2 * k) & body, "#4a95f2")


def bomb(c: Canvas, k: float):
    ball = c.shape().circle(46 * k, 58 * k, 34 * k)
    cap = c.shape().rect((56 * k, 18 * k, 76 * k, 34 * k), r=4 * k)
    import_shape = ball | cap
    c.shadow(import_shape, 0, 3 * k, 2 * k, "#00000040")
    c.fill(cap.dilate(3.2 * k), INK)
    c.fill(cap, "#8a8fa3")
    c.fill(ball.dilate(3.2 * k), INK)
    c.fill(ball, Gradient([(0, "#5a5d75"), (1, "#24243a")]), box=(0, 24 * k, 100 * k, 92 * k))
    c.fill(c.shape().ellipse((24 * k, 36 * k, 44 * k, 52 * k)) & ball, WHITE, alpha=0.45)
    fuse = c.shape().line([(66 * k, 20 * k), (72 * k, 10 * k), (82 * k, 10 * k)], 4 * k)
    c.fill(fuse.dilate(1.5 * k), INK)
    c.fill(fuse, "#d9b38c")
    spark = rounded_star(c.w, c.h, 86 * k, 9 * k, 12 * k, 5 * k, 6, -90, 1 * k)
    c.fill(spark.dilate(2 * k), "#ff7a1a")
    c.fill(spark, "#fff3a0")


ICONS = {"magic_fish": magic_fish, "shuffle": shuffle, "rocket": rocket, "bomb": bomb}


@recipe
def prop_icon(w, h, prop):
    """A prop filling its frame: the bottom bar's icons and the large pictures of the dialogs."""
    c = Canvas(w, h)
    ICONS[prop](c, w / 100)
    return c.result()
