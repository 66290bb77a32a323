"""Skeleton effects and armatures. Each recipe returns the pictures and the timelines; the
generator writes them as Spine JSON + atlas or as a cocostudio ExportJson + sheet.

Skeleton units and armature positions are design units; pictures are drawn at 1.6 pixels per unit
(the art's scale), so they stay sharp on the 768-wide screens."""
import math
import random

import props
import ui
from palette import GOLD, INK, WHITE
from resgen.anim import frame
from resgen.draw import Canvas, Gradient, RadialGradient, darken, lighten, rounded_star, star_points
from resgen.recipes import recipe

PX = 1.6  # picture pixels per design unit
CHEST_BODY_H = 62  # the chest's pictures' heights, in units of a 100-wide chest
CHEST_LID_H = 44  # room below the lid for its clasp


# ---------------------------------------------------------------- pictures


def _canvas(units_w, units_h):
    return Canvas(round(units_w * PX), round(units_h * PX))


def rays_picture(units, count=12, colour="#fff6c0", inner=0.12):
    """Soft light rays around a centre."""
    c = _canvas(units, units)
    w = c.w
    s = c.shape()
    for i in range(count):
        a0 = math.radians(i * 360 / count - 360 / count / 4)
        a1 = math.radians(i * 360 / count + 360 / count / 4)
        r = w / 2
        s.poly([(w / 2 + inner * r * math.cos((a0 + a1) / 2), w / 2 + inner * r * math.sin((a0 + a1) / 2)),
                (w / 2 + r * math.cos(a0), w / 2 + r * math.sin(a0)),
                (w / 2 + r * math.cos(a1), w / 2 + r * math.sin(a1))])
    fade = c.shape().circle(w / 2, w / 2, w / 2).blur(w * 0.06)
    c.fill(s & fade, RadialGradient([(0, colour), (0.7, colour + "88"), (1, colour + "00")], (w / 2, w / 2), w / 2))
    return c.result()


def halo_picture(units, colour):
    """A soft glowing ring, clear in the middle (it lies over a button)."""
    c = _canvas(units, units)
    w = c.w
    c.fill(c.shape().circle(w / 2, w / 2, w / 2), RadialGradient(
        [(0, colour + "00"), (0.62, colour + "00"), (0.8, colour), (1, colour + "00")], (w / 2, w / 2), w / 2))
    return c.result()


def glow_picture(units, colour="#fff3a0"):
    c = _canvas(units, units)
    w = c.w
    c.fill(c.shape().circle(w / 2, w / 2, w / 2), RadialGradient(
        [(0, "#ffffff"), (0.25, colour), (0.6, colour + "66"), (1, colour + "00")], (w / 2, w / 2), w / 2))
    return c.result()


def twinkle_picture(units, colour="#ffffff"):
    c = _canvas(units, units)
    w = c.w
    pts = []
    for i in range(8):
        a = math.radians(i * 45 - 90)
        r = w / 2 if i % 2 == 0 else w * 0.1
        pts.append((w / 2 + r * math.cos(a), w / 2 + r * math.sin(a)))
    c.fill(c.shape().circle(w / 2, w / 2, w * 0.22).blur(w * 0.06), colour, alpha=0.7)
    c.fill(c.shape().smooth_poly(pts, steps=6), colour)
    return c.result()


def star_picture(units, colour=GOLD):
    c = _canvas(units, units)
    w = c.w
    star = rounded_star(w, w, w / 2, w / 2 + w * 0.03, w * 0.44, w * 0.2, 5, -90, w * 0.04)
    c.fill(star.dilate(w * 0.04), darken(colour, 0.45))
    c.fill(star, Gradient([(0, lighten(colour, 0.5)), (1, colour)]))
    return c.result()


def coin_picture(units, squash=1.0):
    c = _canvas(units, units)
    ui.coin(c, c.w / 2, c.h / 2, c.w / 2 - 3, squash)
    return c.result()


def icon_picture(units, prop):
    c = _canvas(units, units)
    props.ICONS[prop](c, c.w / 100)
    return c.result()


def ring_picture(units, colour="#8ff0ff", dashes=12):
    c = _canvas(units, units)
    w = c.w
    r = w / 2 - w * 0.08
    ring = c.shape()
    if not dashes:
        ring = c.shape().circle(w / 2, w / 2, r + w * 0.025) - c.shape().circle(w / 2, w / 2, r - w * 0.025)
    for i in range(dashes):
        a = i * 360 / dashes
        ring.arc(w / 2, w / 2, r, r, a, a + 360 / dashes * 0.6, w * 0.05, steps=8)
    c.fill(ring.dilate(w * 0.02).blur(w * 0.02), colour)
    c.fill(ring, WHITE)
    return c.result()


def petal_picture(units, colour):
    c = _canvas(units, units * 0.7)
    w, h = c.w, c.h
    petal = c.shape().smooth_poly([(w * 0.05, h / 2), (w * 0.45, h * 0.05), (w * 0.95, h / 2), (w * 0.45, h * 0.95)],
                                  steps=8)
    c.fill(petal.dilate(w * 0.03), darken(colour, 0.3))
    c.fill(petal, Gradient([(0, lighten(colour, 0.45)), (1, colour)]))
    return c.result()


def flower_picture(units, colour, centre="#ffd23f"):
    c = _canvas(units, units)
    w = c.w
    petals = c.shape()
    for i in range(5):
        a = math.radians(i * 72 - 90)
        petals.circle(w / 2 + w * 0.24 * math.cos(a), w / 2 + w * 0.24 * math.sin(a), w * 0.2)
    c.fill(petals.dilate(w * 0.03), darken(colour, 0.35))
    c.fill(petals, lighten(colour, 0.2))
    core = c.shape().circle(w / 2, w / 2, w * 0.14)
    c.fill(core.dilate(w * 0.03), darken(centre, 0.4))
    c.fill(core, centre)
    return c.result()


def puff_picture(units, colour="#f4eefc"):
    c = _canvas(units, units)
    w = c.w
    s = c.shape()
    for dx, dy, r in ((0.5, 0.55, 0.3), (0.32, 0.5, 0.2), (0.68, 0.48, 0.22), (0.5, 0.35, 0.22)):
        s.circle(w * dx, w * dy, w * r)
    c.fill(s.dilate(w * 0.02), "#c9bde0")
    c.fill(s, colour)
    return c.result()


def cup_picture(units):
    """A golden trophy with a star."""
    c = _canvas(units, units)
    k = c.w / 100
    bowl = c.shape().smooth_poly([(22 * k, 14 * k), (78 * k, 14 * k), (74 * k, 46 * k), (60 * k, 62 * k),
                                  (40 * k, 62 * k), (26 * k, 46 * k)], steps=8)
    handles = c.shape().arc(22 * k, 32 * k, 12 * k, 13 * k, 90, 270, 5 * k) | c.shape().arc(
        78 * k, 32 * k, 12 * k, 13 * k, -90, 90, 5 * k)
    stem = c.shape().rect((44 * k, 60 * k, 56 * k, 76 * k))
    base = c.shape().rect((28 * k, 74 * k, 72 * k, 92 * k), r=5 * k)
    cup = bowl | handles | stem | base
    c.shadow(cup, 0, 3 * k, 2 * k, "#00000040")
    c.fill(cup.dilate(3 * k), "#8a5206")
    c.fill(cup, Gradient([(0, "#fff0a0"), (0.5, "#ffc21f"), (1, "#e08a0c")], angle=0), box=(20 * k, 0, 80 * k, 100 * k))
    c.fill(c.shape().rect((30 * k, 80 * k, 70 * k, 86 * k), r=2 * k), "#8a4fd8")
    c.fill(rounded_star(c.w, c.h, 50 * k, 36 * k, 13 * k, 6 * k, 5, -90, 1 * k), "#fff8d0")
    c.fill(c.shape().ellipse((30 * k, 18 * k, 40 * k, 44 * k)) & bowl, WHITE, alpha=0.4)
    return c.result()


def chest_parts(units_w):
    """The mystery box as pictures of its body, its shut lid and its lid thrown open (same look as
    the play screen's button). The body is the chest seen a little from above: its rim and lit inside
    show over the front, where the shut lid covers them; the open lid stands up behind the rim."""
    w = round(units_w * PX)
    k = w / 100
    purple, rim_colour = "#8a4fd8", darken("#8a4fd8", 0.6)
    straps = [(20 * k, 30 * k), (70 * k, 80 * k)]
    body = Canvas(w, CHEST_BODY_H * k)
    front = body.shape().rect((10 * k, 17 * k, 90 * k, 58 * k), r=9 * k) | body.shape().rect(
        (10 * k, 17 * k, 90 * k, 30 * k))  # square shoulders under the rim
    rim = body.shape().rect((10 * k, 1 * k, 90 * k, 24 * k), r=8 * k)
    inside = body.shape().rect((15 * k, 4 * k, 85 * k, 21 * k), r=5 * k)
    body.fill((front | rim).dilate(3 * k), rim_colour)
    body.fill(rim, Gradient([(0, lighten(purple, 0.25)), (1, purple)]), box=rim.bbox())
    body.fill(inside.dilate(1.5 * k), rim_colour)
    body.fill(inside, RadialGradient([(0, "#fffbe6"), (0.5, "#ffd36b"), (1, "#e08a3c")], (50 * k, 21 * k), 34 * k))
    for x, top in ((30, 10), (70, 10), (42, 8), (58, 8), (50, 7)):  # treasure glinting inside
        ui.coin(body, x * k, (top + 8) * k, 8 * k)
    body.fill(front.dilate(3 * k) & body.shape().rect((0, 13 * k, w, 22 * k)), rim_colour)
    body.fill(front, Gradient([(0, purple), (1, darken(purple, 0.25))]), box=front.bbox())
    bands = body.shape()
    for x0, x1 in straps:
        bands.rect((x0, 0, x1, CHEST_BODY_H * k))
    body.fill(bands & (front | (rim - inside.dilate(1.5 * k))), GOLD)
    lid = Canvas(w, CHEST_LID_H * k)
    ls = lid.shape().rect((6 * k, 6 * k, 94 * k, 36 * k), r=14 * k)
    lid.fill(ls.dilate(3 * k), rim_colour)
    lid.fill(ls, Gradient([(0, lighten(purple, 0.22)), (1, purple)]))
    lb = lid.shape()
    for x0, x1 in straps:
        lb.rect((x0, 0, x1, CHEST_LID_H * k))
    lid.fill(lb & ls, GOLD)
    q = lid.shape().circle(50 * k, 30 * k, 10 * k)
    lid.fill(q.dilate(2.5 * k), INK)
    lid.fill(q, Gradient([(0, "#fff3a6"), (1, GOLD)]))
    lid.fill(lid.shape().arc(50 * k, 28 * k, 4 * k, 3.5 * k, 180, 400, 2.6 * k) | lid.shape().circle(
        50 * k, 36 * k, 1.6 * k), INK)
    opened = Canvas(w, 30 * k)

    def leaning(x, y):
        """A point of the open lid, which leans back: its far (top) edge looks narrower."""
        return 50 * k + (x - 50) * k * (0.8 + 0.2 * (y - 4) / 22), y * k

    def quad(x0, y0, x1, y1):
        return opened.shape().poly([leaning(x0, y0), leaning(x1, y0), leaning(x1, y1), leaning(x0, y1)])

    outer = quad(6, 4, 94, 26).erode(6 * k).dilate(6 * k)
    underside = quad(14, 9, 86, 27).erode(4 * k).dilate(4 * k)
    opened.fill(outer.dilate(3 * k), rim_colour)
    opened.fill(outer, Gradient([(0, lighten(purple, 0.22)), (1, purple)]), box=outer.bbox())
    ob = opened.shape()
    for x0, x1 in straps:
        ob = ob | quad(x0 / k, 0, x1 / k, 30)
    opened.fill(ob & outer, GOLD)
    opened.fill(underside.dilate(1.5 * k) & outer, rim_colour)
    opened.fill(underside & outer, Gradient([(0, darken(purple, 0.45)), (1, darken(purple, 0.15))]),
                box=underside.bbox())
    return body.result(), lid.result(), opened.result()


# ---------------------------------------------------------------- skeleton helpers


def _colour(alpha: float) -> str:
    return "ffffff%02x" % max(0, min(255, round(alpha * 255)))


def bone(name, parent="root", x=0.0, y=0.0, rotation=0.0, scale=1.0):
    b = {"name": name}
    if name != "root":
        b["parent"] = parent
    if x or y:
        b.update(x=round(x, 2), y=round(y, 2))
    if rotation:
        b["rotation"] = rotation
    if scale != 1.0:
        b.update(scaleX=scale, scaleY=scale)
    return b


def slot(name, bone_name, attachment, blend="normal", alpha=1.0):
    s = {"name": name, "bone": bone_name, "attachment": attachment}
    if blend != "normal":
        s["blend"] = blend
    if alpha != 1.0:
        s["color"] = _colour(alpha)
    return s


def region(units_w, units_h=None):
    return {"width": units_w, "height": units_h if units_h is not None else units_w}


def turn(t0, t1, a0, a1, step=90.0):
    """Rotation keys from a0 to a1 degrees, split so no step reaches half a turn."""
    n = max(1, math.ceil(abs(a1 - a0) / step))
    return [(t0 + (t1 - t0) * i / n, a0 + (a1 - a0) * i / n) for i in range(n + 1)]


def keys(kind, points):
    """Spine key frames: points of (time, value(s)); kind rotate (angle), translate/scale (x, y), color (alpha)."""
    out = []
    for p in points:
        t, v = p[0], p[1:]
        if kind == "rotate":
            out.append({"time": round(t, 4), "angle": round(v[0], 3)})
        elif kind in ("translate", "scale"):
            out.append({"time": round(t, 4), "x": round(v[0], 3), "y": round(v[1] if len(v) > 1 else v[0], 3)})
        elif kind == "color":
            out.append({"time": round(t, 4), "color": _colour(v[0])})
    return out


# ---------------------------------------------------------------- skeletons


@recipe
def gold_rotation():
    """A spinning coin with a glint; animation "idle" loops."""
    period = 0.9
    flips = [(0, 1.0), (period / 4, 0.06), (period / 2, 1.0), (3 * period / 4, 0.06), (period, 1.0)]
    return {
        "size": (110, 110),
        "bones": [bone("root"), bone("coin"), bone("glint", "coin", 22, 26)],
        "slots": [slot("coin", "coin", "coin"), slot("glint", "glint", "glint", "additive", 0.0)],
        "attachments": {"coin": {"coin": region(110)}, "glint": {"glint": region(44)}},
        "regions": {"coin": coin_picture(110), "glint": twinkle_picture(44)},
        "animations": {"idle": {
            "bones": {"coin": {"scale": keys("scale", [(t, s, 1.0) for t, s in flips])},
                      "glint": {"rotate": keys("rotate", turn(0, period, 0, 90))}},
            "slots": {"glint": {"color": keys("color", [(0, 0), (0.45, 0), (0.55, 1), (0.75, 0), (period, 0)])}},
        }},
    }


@recipe
def new_best_cup():
    """The cup of a new best score rising in a burst of light; animation "active" plays once."""
    sparkles = [(-95, 70), (100, 40), (-70, -60), (85, -75)]
    bones = [bone("root"), bone("rays"), bone("cup")] + [bone(f"spark{i}", "root", x, y)
                                                           for i, (x, y) in enumerate(sparkles)]
    slots = [slot("rays", "rays", "rays", "additive", 0.0), slot("cup", "cup", "cup")] + [
        slot(f"spark{i}", f"spark{i}", "spark", "additive", 0.0) for i in range(len(sparkles))]
    attachments = {"rays": {"rays": region(380)}, "cup": {"cup": region(200)}}
    attachments.update({f"spark{i}": {"spark": region(40)} for i in range(len(sparkles))})
    spark_bones, spark_slots = {}, {}
    for i in range(len(sparkles)):
        t0 = 0.5 + 0.22 * i
        spark_bones[f"spark{i}"] = {"scale": keys("scale", [(0, 0), (t0, 0.2), (t0 + 0.2, 1.2), (t0 + 0.45, 0.3)]),
                                    "rotate": keys("rotate", turn(0, 2.0, 0, 180))}
        spark_slots[f"spark{i}"] = {"color": keys("color", [(0, 0), (t0, 0), (t0 + 0.2, 1), (t0 + 0.45, 0)])}
    return {
        "size": (380, 380),
        "bones": bones, "slots": slots, "attachments": attachments,
        "regions": {"rays": rays_picture(380), "cup": cup_picture(200), "spark": twinkle_picture(40)},
        "animations": {"active": {
            "bones": {
                "rays": {"scale": keys("scale", [(0, 0.2), (0.4, 1.1), (2.0, 1.0)]),
                         "rotate": keys("rotate", turn(0, 2.0, 0, -60))},
                "cup": {"scale": keys("scale", [(0, 0), (0.3, 1.25), (0.45, 0.92), (0.6, 1.0), (1.2, 1.0), (1.6, 0.6)]),
                        "translate": keys("translate", [(0, 0, -40), (0.3, 0, 8), (0.45, 0, 0)])},
                **spark_bones},
            # The cup gives way to the crown that flies from it onto the panel.
            "slots": {"rays": {"color": keys("color", [(0, 0), (0.3, 0.9), (1.2, 0.7), (1.6, 0)])},
                      "cup": {"color": keys("color", [(0, 1), (1.2, 1), (1.6, 0)])}, **spark_slots},
        }},
    }


@recipe
def win_flower(count=24, seed=4):
    """Flowers and petals bursting from the centre and drifting down; animation "active" plays once."""
    rnd = random.Random(seed)
    colours = ["#ff7aa8", "#ffd23f", "#7cd4ff", "#a7e86f", "#c49bff"]
    bones, slots, attachments, bone_tl, slot_tl, regions = [bone("root")], [], {}, {}, {}, {}
    for i, c in enumerate(colours):
        regions[f"petal{i}"] = petal_picture(44, c)
        regions[f"flower{i}"] = flower_picture(54, c)
    for i in range(count):
        name = f"bit{i}"
        kind = f"{'flower' if i % 3 == 0 else 'petal'}{i % len(colours)}"
        bones.append(bone(name))
        slots.append(slot(name, name, kind))
        attachments[name] = {kind: region(54) if kind.startswith("flower") else region(44, 31)}
        a = math.radians(i * 360 / count + rnd.uniform(-8, 8))
        r = rnd.uniform(170, 290)
        x, y = r * math.cos(a), r * math.sin(a) + 60
        delay = rnd.uniform(0, 0.12)
        spin = rnd.choice((-1, 1)) * rnd.uniform(200, 420)
        bone_tl[name] = {
            "translate": keys("translate", [(0, 0, 0), (delay, 0, 0), (delay + 0.5, x, y),
                                            (2.4, x * 1.15, y - rnd.uniform(160, 240))]),
            "rotate": keys("rotate", turn(0, 2.4, 0, spin)),
            "scale": keys("scale", [(0, 0.2), (delay, 0.2), (delay + 0.3, 1.1), (2.4, 0.9)]),
        }
        slot_tl[name] = {"color": keys("color", [(0, 0), (delay, 1), (1.7, 1), (2.4, 0)])}
    return {"size": (600, 600), "bones": bones, "slots": slots, "attachments": attachments, "regions": regions,
            "animations": {"active": {"bones": bone_tl, "slots": slot_tl}}}


@recipe
def bonus_light():
    """Slowly turning rays with a breathing glow; animation "BonusLight" loops."""
    period = 6.0
    return {
        "size": (420, 420),
        "bones": [bone("root"), bone("rays"), bone("rays2"), bone("glow")],
        "slots": [slot("glow", "glow", "glow", "additive", 0.8), slot("rays", "rays", "rays", "additive"),
                  slot("rays2", "rays2", "rays", "additive", 0.5)],
        "attachments": {"rays": {"rays": region(420)}, "rays2": {"rays": region(420)}, "glow": {"glow": region(260)}},
        "regions": {"rays": rays_picture(420, 16), "glow": glow_picture(260)},
        "animations": {"BonusLight": {
            "bones": {"rays": {"rotate": keys("rotate", turn(0, period, 0, -360))},
                      "rays2": {"rotate": keys("rotate", turn(0, period, 0, 180)),
                                "scale": keys("scale", [(0, 0.85), (period, 0.85)])},
                      "glow": {"scale": keys("scale", [(0, 0.9), (period / 4, 1.05), (period / 2, 0.9),
                                                       (3 * period / 4, 1.05), (period, 0.9)])}},
            "slots": {"glow": {"color": keys("color", [(0, 0.6), (period / 4, 1.0), (period / 2, 0.6),
                                                       (3 * period / 4, 1.0), (period, 0.6)])}},
        }},
    }


# ---------------------------------------------------------------- armatures


def _frames(prefix, pictures):
    return {f"{prefix}/{name}.png": img for name, img in pictures.items()}


def _burst(bones, bone_frames, prefix, display, count, start, end, radius, seed, spin=120, scale=1.0):
    """Small pictures flying outward from the centre and fading."""
    rnd = random.Random(seed)
    for i in range(count):
        name = f"{display}{i}"
        a = math.radians(i * 360 / count + rnd.uniform(-10, 10))
        r = radius * rnd.uniform(0.75, 1.1)
        bones.append({"name": name, "z": 5, "displays": [f"{prefix}/{display}"]})
        bone_frames[name] = [
            frame(0, display=-1, tween=False),
            frame(start, scale=0.3 * scale),
            frame(end, r * math.cos(a), r * math.sin(a), scale * 0.9, rotation=spin, alpha=0),
            frame(end + 1, display=-1, tween=False),
        ]


@recipe
def bombs_armature():
    """A bomb pops in, shivers and blows up over a 3 x 3 block; movement "Bombs" plays once."""
    p = "Bombs"
    pictures = {"bomb": icon_picture(64, "bomb"), "flash": glow_picture(150, "#ffe27a"),
                "ring": ring_picture(150, "#ffb347", 0), "star": star_picture(26), "smoke": puff_picture(60)}
    bones = [{"name": "flash", "z": 1, "displays": [f"{p}/flash"]}, {"name": "ring", "z": 2, "displays": [f"{p}/ring"]},
             {"name": "bomb", "z": 3, "displays": [f"{p}/bomb"]}]
    fr = {
        "bomb": [frame(0, scale=0), frame(8, scale=1.25), frame(12, scale=1.0), frame(15, rotation=-10),
                 frame(18, rotation=10), frame(21, rotation=-8), frame(23, scale=1.35), frame(25, display=-1, tween=False)],
        "flash": [frame(0, display=-1, tween=False), frame(24, scale=0.3, blend="add"), frame(32, scale=1.3, alpha=235, blend="add"),
                  frame(54, scale=1.6, alpha=0, blend="add"), frame(55, display=-1, tween=False)],
        "ring": [frame(0, display=-1, tween=False), frame(24, scale=0.2), frame(48, scale=1.7, alpha=0),
                 frame(49, display=-1, tween=False)],
    }
    for i in range(5):
        a = math.radians(i * 72 + 20)
        name = f"smoke{i}"
        bones.append({"name": name, "z": 0, "displays": [f"{p}/smoke"]})
        fr[name] = [frame(0, display=-1, tween=False), frame(26, scale=0.4, alpha=230),
                    frame(80, 80 * math.cos(a), 80 * math.sin(a) + 20, 1.3, alpha=0), frame(81, display=-1, tween=False)]
    _burst(bones, fr, p, "star", 8, 25, 58, 115, seed=8)
    return {"name": "Bombs", "bones": bones, "frames": _frames(p, pictures),
            "movements": {"Bombs": {"duration": 90, "loop": False, "bones": fr}}}


@recipe
def rockets_armature():
    """A rocket shoots up the column leaving puffs; movement "Rockets" plays once."""
    p = "Rockets"
    pictures = {"rocket": icon_picture(72, "rocket"), "puff": puff_picture(48), "spark": twinkle_picture(30)}
    heights = [(0, 0), (6, 40), (12, 150), (18, 330), (24, 580), (30, 880), (34, 1100)]
    bones = [{"name": "rocket", "z": 3, "displays": [f"{p}/rocket"]}]
    fr = {"rocket": [frame(f, 0, y, 1.0) for f, y in heights] + [frame(35, display=-1, tween=False)]}
    for i in range(10):
        name = f"puff{i}"
        f0 = 2 + i * 3
        y = next(y for f, y in reversed(heights) if f <= f0) - 30
        side = -1 if i % 2 else 1
        bones.append({"name": name, "z": 1, "displays": [f"{p}/puff"]})
        fr[name] = [frame(0, display=-1, tween=False), frame(f0, side * 4, y, 0.4, alpha=230),
                    frame(f0 + 40, side * 26, y - 20, 1.4, alpha=0), frame(f0 + 41, display=-1, tween=False)]
    for i in range(6):
        name = f"spark{i}"
        f0 = 4 + i * 5
        y = next(y for f, y in reversed(heights) if f <= f0) - 40
        bones.append({"name": name, "z": 2, "displays": [f"{p}/spark"]})
        fr[name] = [frame(0, display=-1, tween=False), frame(f0, 0, y, 0.8, blend="add"),
                    frame(f0 + 20, (-1) ** i * 30, y - 50, 0.2, rotation=120, alpha=0, blend="add"),
                    frame(f0 + 21, display=-1, tween=False)]
    return {"name": "Rockets", "bones": bones, "frames": _frames(p, pictures),
            "movements": {"Rockets": {"duration": 80, "loop": False, "bones": fr}}}


@recipe
def prop_selected_armature():
    """A turning dashed ring with twinkles around a chosen prop; movement "PropSelected" loops."""
    p = "PropSelected"
    pictures = {"ring": ring_picture(76), "glow": halo_picture(84, "#bff6ff"), "twinkle": twinkle_picture(18)}
    bones = [{"name": "glow", "z": 0, "displays": [f"{p}/glow"]}, {"name": "ring", "z": 1, "displays": [f"{p}/ring"]}]
    fr = {"ring": [frame(f, rotation=a) for f, a in turn(0, 120, 0, 360)],
          "glow": [frame(0, scale=0.9, alpha=150, blend="add"), frame(60, scale=1.05, alpha=255, blend="add"),
                   frame(120, scale=0.9, alpha=150, blend="add")]}
    for i in range(3):
        name = f"twinkle{i}"
        a = math.radians(90 + i * 120)
        x, y = 36 * math.cos(a), 36 * math.sin(a)
        f0 = i * 40
        bones.append({"name": name, "z": 2, "displays": [f"{p}/twinkle"]})
        fr[name] = [frame(0, x, y, 0), frame(f0, x, y, 0), frame(f0 + 15, x, y, 1.0, rotation=45),
                    frame(f0 + 30, x, y, 0, rotation=90), frame(120, x, y, 0)]
    return {"name": "PropSelected", "bones": bones, "frames": _frames(p, pictures),
            "movements": {"PropSelected": {"duration": 120, "loop": True, "bones": fr}}}


@recipe
def prop_increase_armature():
    """A quick star pop over a prop's count; movement "PropIncrease" plays once."""
    p = "PropIncrease"
    pictures = {"burst": rays_picture(50, 10, "#fff3a0", 0.2), "star": star_picture(16)}
    bones = [{"name": "burst", "z": 0, "displays": [f"{p}/burst"]}]
    fr = {"burst": [frame(0, scale=0.2, blend="add"), frame(8, scale=1.2, rotation=30, blend="add"),
                    frame(24, scale=1.4, rotation=60, alpha=0, blend="add"), frame(25, display=-1, tween=False)]}
    _burst(bones, fr, p, "star", 5, 0, 24, 34, seed=15)
    return {"name": "PropIncrease", "bones": bones, "frames": _frames(p, pictures),
            "movements": {"PropIncrease": {"duration": 30, "loop": False, "bones": fr}}}


@recipe
def rotate_star_armature():
    """Light rays turning behind a big prop picture; movement "RotateStar" loops."""
    p = "RotateStar"
    pictures = {"rays": rays_picture(190, 14, "#fff6c0"), "glow": glow_picture(110, "#fff3a0")}
    bones = [{"name": "glow", "z": 0, "displays": [f"{p}/glow"]}, {"name": "rays", "z": 1, "displays": [f"{p}/rays"]},
             {"name": "rays2", "z": 2, "displays": [f"{p}/rays"]}]
    fr = {"rays": [frame(f, rotation=a, blend="add", alpha=200) for f, a in turn(0, 240, 0, 360)],
          "rays2": [frame(f, scale=0.75, rotation=a, alpha=110, blend="add") for f, a in turn(0, 240, 0, -180)],
          "glow": [frame(0, alpha=180, blend="add"), frame(120, scale=1.1, alpha=255, blend="add"),
                   frame(240, alpha=180, blend="add")]}
    return {"name": "RotateStar", "bones": bones, "frames": _frames(p, pictures),
            "movements": {"RotateStar": {"duration": 240, "loop": True, "bones": fr}}}


@recipe
def mystery_box_armature():
    """The mystery box: "Waiting" (loops), "Open" (once: the lid shakes and springs open) and
    "Opened" (once: the open chest glowing)."""
    p = "MysteryBox"
    body, lid, lid_open = chest_parts(140)
    pictures = {"body": body, "lid": lid, "lidOpen": lid_open, "glow": glow_picture(220, "#fff0a0"),
                "rays": rays_picture(260, 12), "star": star_picture(30), "twinkle": twinkle_picture(26)}
    unit = 140 / 100  # design units per unit of the chest's pictures
    body_y = -30
    lid_y = 16 - (CHEST_LID_H - 40) * unit / 2  # the shut lid's picture reaches down past it for the clasp
    body_top = body_y + CHEST_BODY_H * unit / 2
    open_foot = body_top - 7 * unit  # the open lid stands behind the body's back rim
    open_y = open_foot + 11 * unit  # the middle of its picture
    light = body_top - 10  # just above the lit inside
    bones = [{"name": "rays", "z": 0, "displays": [f"{p}/rays"]}, {"name": "glow", "z": 1, "displays": [f"{p}/glow"]},
             {"name": "lidOpen", "z": 2, "displays": [f"{p}/lidOpen"]},
             {"name": "body", "z": 3, "displays": [f"{p}/body"]}, {"name": "lid", "z": 4, "displays": [f"{p}/lid"]}]
    hidden = [frame(0, display=-1, tween=False)]
    waiting = {
        "body": [frame(0, 0, body_y), frame(8, 0, body_y, rotation=-3), frame(16, 0, body_y, rotation=3),
                 frame(24, 0, body_y, rotation=-2), frame(30, 0, body_y), frame(90, 0, body_y)],
        "lid": [frame(0, 0, lid_y), frame(8, -2, lid_y + 6, rotation=-4), frame(16, 2, lid_y + 6, rotation=4),
                frame(24, -1, lid_y + 3, rotation=-2), frame(30, 0, lid_y), frame(90, 0, lid_y)],
        "lidOpen": hidden,
        "glow": [frame(0, 0, 0, 0.85, alpha=140, blend="add"), frame(45, 0, 0, 1.0, alpha=220, blend="add"),
                 frame(90, 0, 0, 0.85, alpha=140, blend="add")],
        "rays": hidden,
    }
    opening = {
        "body": [frame(0, 0, body_y), frame(4, 0, body_y, sx=1.08, sy=0.9), frame(10, 0, body_y, sx=0.96, sy=1.06),
                 frame(16, 0, body_y)],
        "lid": [frame(0, 0, lid_y), frame(3, -3, lid_y + 4, rotation=-6), frame(6, 3, lid_y + 4, rotation=6),
                frame(9, -3, lid_y + 4, rotation=-6), frame(12, 0, lid_y + 8), frame(13, display=-1, tween=False)],
        "lidOpen": [frame(0, display=-1, tween=False), frame(13, 0, open_y - 14, sy=0.3),
                    frame(18, 0, open_y + 3, sy=1.1), frame(22, 0, open_y)],
        "glow": [frame(0, 0, 0, 0.8, alpha=160, blend="add"), frame(12, 0, light, 1.2, alpha=255, blend="add"),
                 frame(40, 0, light, 1.5, alpha=255, blend="add"), frame(60, 0, light, 1.2, alpha=220, blend="add")],
        "rays": [frame(0, display=-1, tween=False), frame(12, 0, light, 0.3, alpha=0, blend="add"),
                 frame(30, 0, light, 1.1, rotation=40, alpha=255, blend="add"),
                 frame(60, 0, light, 1.0, rotation=80, alpha=220, blend="add")],
    }
    opened = {
        "body": [frame(0, 0, body_y)],
        "lid": hidden,
        "lidOpen": [frame(0, 0, open_y)],
        "glow": [frame(0, 0, light, 1.2, alpha=220, blend="add"), frame(30, 0, light, 1.1, alpha=200, blend="add")],
        "rays": [frame(0, 0, light, 1.0, rotation=80, alpha=220, blend="add"),
                 frame(30, 0, light, 1.0, rotation=95, alpha=200, blend="add")],
    }
    for i in range(6):
        name = f"star{i}"
        a = math.radians(-90 + (i - 2.5) * 28)
        bones.append({"name": name, "z": 5, "displays": [f"{p}/star"]})
        opening[name] = [frame(0, display=-1, tween=False), frame(14 + i, 0, light, 0.3),
                         frame(44 + i, 140 * math.cos(a), -140 * math.sin(a) + light, 1.0, rotation=100, alpha=0),
                         frame(45 + i, display=-1, tween=False)]
        waiting[name] = [frame(0, display=-1, tween=False)]
        opened[name] = [frame(0, display=-1, tween=False)]
    return {"name": "MysteryBox", "bones": bones, "frames": _frames(p, pictures),
            "movements": {"Waiting": {"duration": 90, "loop": True, "bones": waiting},
                          "Open": {"duration": 60, "loop": False, "bones": opening},
                          "Opened": {"duration": 30, "loop": False, "bones": opened}}}
