"""Gift boxes, the mystery box and the rate-us dialog: panels, buttons, cards and the gift-box armature."""
import math

import animations
import ui
from palette import CREAM, GOLD, INK, PANEL, PANEL_LIGHT, WHITE, candy
from PIL import Image, ImageOps
from resgen import text as textlib
from resgen.anim import frame
from resgen.draw import Canvas, Gradient, RadialGradient, darken, lighten, rounded_star
from resgen.recipes import recipe

GIFT_RED, RIBBON_GOLD = ui.GIFT_COLOURS[1]
GIFT_BASE_H = 70  # the open box picture's height, in units of a 100-wide box


def _grey(img):
    """The same picture without colour, a little darker: not earned yet."""
    alpha = img.getchannel("A")
    grey = ImageOps.grayscale(img.convert("RGB")).point(lambda v: int(v * 0.8 + 20))
    out = Image.merge("RGBA", (grey, grey, grey, alpha))
    return out


@recipe
def gift_box_grey(w, h):
    return _grey(ui.gift_box(w, h, 1))


@recipe
def gift_box_big(w, h, grey=False, tag=(84, 34), tag_anchor=(0.45, 0.72)):
    """The big box of the row: a tall present with a star on its bow. The game lays its prize tag
    (tag, anchored at tag_anchor on the box's middle) on the front, so the front is left plain there,
    as the box's label, and the ribbon stays on the lid."""
    c = Canvas(w, h)
    k = w / 100
    colour = "#9b5de5"
    tag_top = h / 2 - (1 - tag_anchor[1]) * tag[1]
    lid = c.shape().rect((5 * k, h * 0.2, 95 * k, tag_top - 4), r=6 * k)
    base = c.shape().rect((11 * k, tag_top - 8, 89 * k, h - 4), r=7 * k)
    bow = c.shape()
    top = h * 0.2
    bow.smooth_poly([(50 * k, top), (30 * k, top - 20 * k), (20 * k, top - 9 * k), (28 * k, top)], steps=8)
    bow.smooth_poly([(50 * k, top), (70 * k, top - 20 * k), (80 * k, top - 9 * k), (72 * k, top)], steps=8)
    whole = lid | base | bow
    c.shadow(whole, 0, 3 * k, 2 * k, "#00000040")
    c.fill(whole.dilate(3 * k), darken(colour, 0.55))
    c.fill(base, Gradient([(0, colour), (1, darken(colour, 0.2))]), box=base.bbox())
    c.fill(lid, Gradient([(0, lighten(colour, 0.2)), (1, colour)]), box=lid.bbox())
    c.fill(c.shape().rect((43 * k, top, 57 * k, tag_top - 4)) & lid, RIBBON_GOLD)
    c.fill(c.shape().rect((11 * k, h - 16 * k, 89 * k, h - 10 * k)) & base, RIBBON_GOLD)
    c.fill(bow, Gradient([(0, lighten(RIBBON_GOLD, 0.25)), (1, RIBBON_GOLD)]), box=bow.bbox())
    c.fill(c.shape().rect((9 * k, h * 0.2 + 2 * k, 91 * k, h * 0.2 + 6 * k), r=2 * k) & lid, WHITE, alpha=0.35)
    star = rounded_star(c.w, c.h, 50 * k, top, 11 * k, 5 * k, 5, -90, k)
    c.fill(star.dilate(2 * k), darken(RIBBON_GOLD, 0.5))
    c.fill(star, Gradient([(0, "#fff7b0"), (1, RIBBON_GOLD)]))
    img = c.result()
    return _grey(img) if grey else img


@recipe
def gift_box_lit(w, h, inner, big=False):
    """A box in colour, drawn in the right part of a wider frame: the game centres it at 60 % of the width."""
    img = gift_box_big(inner, h) if big else ui.gift_box(inner, h, 1)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.alpha_composite(img, (w - inner, 0))
    return out


@recipe
def gift_rays(w, h, count=14, colour="#fff6c0"):
    """Soft light rays around the centre (turned behind a box or a card)."""
    img = animations.rays_picture(w / animations.PX, count, colour)
    return img.resize((w, h), Image.LANCZOS)


@recipe
def mystery_glow(w, h, colour="#fff0a0"):
    img = animations.glow_picture(w / animations.PX, colour)
    return img.resize((w, h), Image.LANCZOS)


@recipe
def gift_plate_button(w, h, colour):
    """A raised candy button without a label (digits and icons are placed on it by the game)."""
    c = Canvas(w, h)
    s = c.shape().rect((6, 5, w - 6, h - 11), r=(h - 16) / 2)
    candy(c, s, colour, depth=6, rim=3, rim_colour=INK, shine=0.4)
    return c.result()


@recipe
def gift_video_icon(w, h):
    """A film camera: watch a video."""
    c = Canvas(w, h)
    body = c.shape().rect((3, h * 0.22, w * 0.66, h - 3), r=h * 0.16)
    lens = c.shape().poly([(w * 0.66, h * 0.55), (w - 3, h * 0.28), (w - 3, h * 0.9)])
    reels = c.shape().circle(w * 0.2, h * 0.2, h * 0.18) | c.shape().circle(w * 0.47, h * 0.2, h * 0.18)
    shape = body | lens | reels
    c.fill(shape.dilate(2.5), INK)
    c.fill(shape, WHITE)
    play = c.shape().poly([(w * 0.26, h * 0.42), (w * 0.26, h * 0.84), (w * 0.48, h * 0.63)])
    c.fill(play, "#2fae55")
    return c.result()


@recipe
def gift_track(w, h, colour=PANEL):
    """The dark rounded groove a progress bar fills."""
    c = Canvas(w, h)
    s = c.shape().rect((2, 2, w - 2, h - 2), r=(h - 4) / 2)
    c.fill(s.dilate(2), INK)
    c.fill(s, colour)
    c.fill(s.erode(3) - s.erode(3).offset(0, -3), "#000000", alpha=0.3)
    return c.result()


@recipe
def gift_fill_bar(w, h, colour="#ffc21f"):
    c = Canvas(w, h)
    s = c.shape().rect((1, 1, w - 1, h - 1), r=(h - 2) / 2)
    c.fill(s, Gradient([(0, lighten(colour, 0.45)), (0.5, colour), (1, darken(colour, 0.2))]))
    c.fill(s.erode(1.5) & c.shape().rect((0, 0, w, h * 0.42)), WHITE, alpha=0.45)
    return c.result()


@recipe
def gift_gold_tag(w, h):
    """A small dark pill that carries a coin and a number."""
    c = Canvas(w, h)
    s = c.shape().rect((2, 2, w - 2, h - 2), r=(h - 4) / 2)
    c.fill(s.dilate(2), GOLD)
    c.fill(s, Gradient([(0, PANEL_LIGHT), (1, PANEL)]))
    return c.result()


@recipe
def gift_panel_card(w, h, colour=CREAM, band="#ff8fae", band_h=0.0):
    """A dialog's panel: a cream board with a dark rim and, when band_h is set, a coloured head band."""
    c = Canvas(w, h)
    s = c.shape().rect((6, 6, w - 6, h - 10), r=min(w, h) * 0.07)
    c.shadow(s, 0, 4, 3, "#00000066")
    c.fill(s.dilate(4), INK)
    c.fill(s, Gradient([(0, lighten(colour, 0.3)), (1, colour)]))
    if band_h:
        head = c.shape().rect((6, 6, w - 6, 6 + band_h)) & s
        c.fill(head, Gradient([(0, lighten(band, 0.2)), (1, band)]))
        c.fill(c.shape().rect((6, 6 + band_h - 3, w - 6, 6 + band_h + 1)) & s, darken(band, 0.4))
    c.fill(s.erode(8) - s.erode(8).offset(0, 3), WHITE, alpha=0.35)
    return c.result()


@recipe
def mystery_backdrop(w, h, seed=7):
    """A deep violet night with a soft light in the middle and small stars: the mystery box's stage."""
    import random
    c = Canvas(w, h)
    whole = c.shape().rect((0, 0, w, h))
    c.fill(whole, RadialGradient([(0, "#7a4fc9"), (0.55, "#3b2370"), (1, "#1a0f36")], (w / 2, h * 0.45), h * 0.7))
    rnd = random.Random(seed)
    dots = c.shape()
    for _ in range(70):
        x, y, r = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(0.6, 1.8)
        dots.circle(x, y, r)
    c.fill(dots, WHITE, alpha=0.7)
    return c.result()


@recipe
def mystery_box_shadow(w, h, lift=0, shadow_h=56):
    """The chest's shadow, lift pixels above the picture's middle (where the game places it), so it
    lies under the chest's foot."""
    c = Canvas(w, h)
    cy = h / 2 - lift
    oval = c.shape().ellipse((shadow_h * 0.3, cy - shadow_h * 0.25, w - shadow_h * 0.3, cy + shadow_h * 0.25))
    c.fill(oval.blur(shadow_h * 0.12), "#000000", alpha=0.55)
    return c.result()


@recipe
def mystery_card_front(w, h):
    c = Canvas(w, h)
    s = c.shape().rect((5, 5, w - 5, h - 8), r=w * 0.1)
    c.shadow(s, 0, 3, 2, "#00000055")
    c.fill(s.dilate(3.5), INK)
    c.fill(s, Gradient([(0, "#fffaf0"), (1, "#ffe6b8")]))
    c.fill(s.erode(7) - s.erode(9), GOLD)
    return c.result()


@recipe
def mystery_card_back(w, h):
    c = Canvas(w, h)
    s = c.shape().rect((5, 5, w - 5, h - 8), r=w * 0.1)
    c.shadow(s, 0, 3, 2, "#00000055")
    c.fill(s.dilate(3.5), INK)
    c.fill(s, Gradient([(0, "#9b6cf0"), (1, "#5b34b0")]))
    c.fill(s.erode(7) - s.erode(9), GOLD)
    q = c.shape().circle(w / 2, h / 2, w * 0.22)
    c.fill(q.dilate(3), INK)
    c.fill(q, Gradient([(0, "#fff3a6"), (1, GOLD)]))
    mark = c.shape().arc(w / 2, h / 2 - w * 0.05, w * 0.08, w * 0.07, 180, 400, w * 0.045)
    mark = mark | c.shape().circle(w / 2, h / 2 + w * 0.12, w * 0.03)
    c.fill(mark, INK)
    return c.result()


@recipe
def mystery_coin_pile(w, h):
    """A heap of gold coins: the gold reward card's picture, as big on the card as the props' (the
    card shows them at 0.625 of their size and the gold at its own)."""
    c = Canvas(w, h)
    r = min(w, h) * 0.22
    for cx, cy in ((0.27, 0.7), (0.73, 0.7), (0.5, 0.72), (0.38, 0.49), (0.62, 0.47), (0.5, 0.27)):
        ui.coin(c, w * cx, h * cy, r)
    return c.result()


@recipe
def rate_star(w, h, lit=False):
    """A star to tap: grey outline when not chosen, red when chosen."""
    c = Canvas(w, h)
    star = rounded_star(w, h, w / 2, h / 2 + h * 0.04, w * 0.45, w * 0.2, 5, -90, w * 0.04)
    if lit:
        c.fill(star.dilate(w * 0.04), darken("#ff5a5f", 0.5))
        c.fill(star, Gradient([(0, "#ff9a8a"), (1, "#ff3b4a")]))
    else:
        c.fill(star.dilate(w * 0.04), "#9a93a8")
        c.fill(star, "#e7e2ee")
    return c.result()


@recipe
def rate_tick_box(w, h, ticked=False):
    c = Canvas(w, h)
    s = c.shape().rect((4, 4, w - 4, h - 4), r=w * 0.18)
    c.fill(s.dilate(2.5), INK)
    c.fill(s, WHITE)
    if ticked:
        c.fill(c.shape().line([(w * 0.24, h * 0.52), (w * 0.43, h * 0.72), (w * 0.78, h * 0.28)], w * 0.13), "#2fae55")
    return c.result()


@recipe
def words_with_gap(w, h, text, locale, style, gap_x, gap_w, line_h=None, margin=(0, 0)):
    """A sentence whose first line leaves a gap (marked "#" in the text) centred at gap_x, for a number
    the game places there; a second line, after a newline, is centred under it. Both sides of the gap
    share one letter size, the largest at which each fits its side, keeping margin (left, right)
    clear at the picture's ends."""
    lines = text.split("\n")
    line_h = line_h or h // len(lines)
    top = (h - line_h * len(lines)) // 2
    before, after = (part.strip() for part in lines[0].split("#"))
    room = {"before": gap_x - gap_w / 2 - margin[0], "after": w - gap_x - gap_w / 2 - margin[1]}
    parts = {name: textlib.render(part, locale, 4 * w, line_h, style)
             for name, part in (("before", before), ("after", after)) if part}
    scale = min([1.0] + [room[name] / img.width for name, img in parts.items()])
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    for name, img in parts.items():
        if scale < 1.0:
            img = img.resize((max(1, round(img.width * scale)), max(1, round(img.height * scale))), Image.LANCZOS)
        x = gap_x - gap_w / 2 - img.width if name == "before" else gap_x + gap_w / 2
        out.alpha_composite(img, (max(0, round(x)), top + (line_h - img.height) // 2))
    for i, line in enumerate(lines[1:], 1):
        img = textlib.render(line, locale, w - margin[0] - margin[1], line_h, style)
        out.alpha_composite(img, ((w - img.width) // 2, top + line_h * i))
    return out


# ---------------------------------------------------------------- the gift box armature


def _gift_parts(units):
    """The gift box as a base and a lid with its bow, in units of a 100-wide box. The base is the
    open box seen a little from above: its rim and the lit inside show over the front wall, which the
    lid covers while the box is shut."""
    w = round(units * animations.PX)
    k = w / 100
    rim_colour = darken(GIFT_RED, 0.55)
    base = Canvas(w, GIFT_BASE_H * k)
    front = base.shape().rect((15 * k, 24 * k, 85 * k, 64 * k), r=8 * k)
    rim = base.shape().rect((15 * k, 5 * k, 85 * k, 31 * k), r=9 * k)
    inside = base.shape().rect((20 * k, 9 * k, 80 * k, 28 * k), r=6 * k)
    base.shadow(front | rim, 0, 3 * k, 2 * k, "#00000040")
    base.fill((front | rim).dilate(3 * k), rim_colour)
    base.fill(rim, Gradient([(0, lighten(GIFT_RED, 0.3)), (1, GIFT_RED)]), box=rim.bbox())
    base.fill(base.shape().rect((43 * k, 0, 57 * k, 12 * k)) & rim, RIBBON_GOLD)
    base.fill(inside.dilate(1.5 * k), rim_colour)
    base.fill(inside, RadialGradient([(0, "#fffbe6"), (0.5, "#ffd36b"), (1, "#e0783c")], (50 * k, 27 * k),
                                     30 * k))
    base.fill(front.dilate(3 * k) & base.shape().rect((0, 18 * k, w, 30 * k)), rim_colour)
    base.fill(front, Gradient([(0, GIFT_RED), (1, darken(GIFT_RED, 0.2))]), box=front.bbox())
    base.fill(base.shape().rect((43 * k, 24 * k, 57 * k, 64 * k)) & front, RIBBON_GOLD)
    base.fill(base.shape().rect((19 * k, 27 * k, 81 * k, 31 * k), r=2 * k) & front, WHITE, alpha=0.3)
    lid = Canvas(w, 54 * k)
    ls = lid.shape().rect((5 * k, 24 * k, 95 * k, 50 * k), r=8 * k)
    bow = lid.shape()
    bow.smooth_poly([(50 * k, 24 * k), (30 * k, 3 * k), (20 * k, 14 * k), (28 * k, 24 * k)], steps=8)
    bow.smooth_poly([(50 * k, 24 * k), (70 * k, 3 * k), (80 * k, 14 * k), (72 * k, 24 * k)], steps=8)
    lid.fill((ls | bow).dilate(3 * k), rim_colour)
    lid.fill(ls, Gradient([(0, lighten(GIFT_RED, 0.2)), (1, GIFT_RED)]), box=ls.bbox())
    lid.fill(lid.shape().rect((43 * k, 24 * k, 57 * k, 50 * k)) & ls, RIBBON_GOLD)
    lid.fill(bow, Gradient([(0, lighten(RIBBON_GOLD, 0.25)), (1, RIBBON_GOLD)]), box=bow.bbox())
    lid.fill(lid.shape().circle(50 * k, 24 * k, 7 * k), lighten(RIBBON_GOLD, 0.15))
    lid.fill(lid.shape().rect((9 * k, 27 * k, 91 * k, 31 * k), r=2 * k) & ls, WHITE, alpha=0.35)
    return base.result(), lid.result()


@recipe
def open_gift_box_armature():
    """The gift box: "PrepareOpen" wobbles (loops), "Open" throws the lid off (once),
    "AlwaysOpening" keeps light pouring out of the open box (loops)."""
    p = "OpenGiftBox"
    base, lid = _gift_parts(100)
    pictures = {"base": base, "lid": lid, "glow": animations.glow_picture(150, "#fff0a0"),
                "rays": animations.rays_picture(200, 12), "star": animations.star_picture(22),
                "twinkle": animations.twinkle_picture(20)}
    base_y = -12
    lid_y = base_y + GIFT_BASE_H / 2 - 5  # the lid's band over the base's rim
    light = base_y + GIFT_BASE_H / 2 - 15  # just above the open box's lit inside
    bones = [{"name": "rays", "z": 0, "displays": [f"{p}/rays"]}, {"name": "glow", "z": 1, "displays": [f"{p}/glow"]},
             {"name": "base", "z": 2, "displays": [f"{p}/base"]}, {"name": "lid", "z": 3, "displays": [f"{p}/lid"]}]
    hidden = [frame(0, display=-1, tween=False)]
    prepare = {
        "base": [frame(0, 0, base_y), frame(6, 0, base_y, sx=1.05, sy=0.94), frame(12, 0, base_y, sx=0.97, sy=1.04),
                 frame(18, 0, base_y), frame(60, 0, base_y)],
        "lid": [frame(0, 0, lid_y), frame(6, 0, lid_y - 3, rotation=-5), frame(12, 0, lid_y + 8, rotation=5),
                frame(18, 0, lid_y), frame(60, 0, lid_y)],
        "glow": hidden, "rays": hidden,
    }
    opening = {
        "base": [frame(0, 0, base_y), frame(4, 0, base_y, sx=1.1, sy=0.88), frame(10, 0, base_y, sx=0.96, sy=1.05),
                 frame(16, 0, base_y)],
        "lid": [frame(0, 0, lid_y), frame(4, 0, lid_y - 4), frame(14, -30, lid_y + 110, rotation=-30),
                frame(30, -55, lid_y + 150, rotation=-50, alpha=0), frame(31, display=-1, tween=False)],
        "glow": [frame(0, display=-1, tween=False), frame(8, 0, light, 0.3, blend="add"),
                 frame(24, 0, light, 1.2, alpha=255, blend="add"), frame(40, 0, light, 1.0, alpha=230, blend="add")],
        "rays": [frame(0, display=-1, tween=False), frame(10, 0, light, 0.3, alpha=0, blend="add"),
                 frame(40, 0, light, 1.0, rotation=30, alpha=220, blend="add")],
    }
    always = {
        "base": [frame(0, 0, base_y)],
        "lid": hidden,
        "glow": [frame(0, 0, light, 1.0, alpha=230, blend="add"), frame(45, 0, light, 1.12, alpha=255, blend="add"),
                 frame(90, 0, light, 1.0, alpha=230, blend="add")],
        "rays": [frame(f, 0, light, 1.0, rotation=30 + a, alpha=220, blend="add")
                 for f, a in animations.turn(0, 90, 0, 30)],
    }
    for i in range(6):
        name = f"star{i}"
        a = math.radians(90 + (i - 2.5) * 30)
        bones.append({"name": name, "z": 4, "displays": [f"{p}/star" if i % 2 else f"{p}/twinkle"]})
        opening[name] = [frame(0, display=-1, tween=False), frame(10 + i, 0, light, 0.3),
                         frame(36 + i, 110 * math.cos(a), 110 * math.sin(a) + light, 1.0, rotation=90, alpha=0),
                         frame(37 + i, display=-1, tween=False)]
        prepare[name] = hidden
        always[name] = [frame(0, display=-1, tween=False), frame(10 * i, 0, light, 0.2),
                        frame(10 * i + 30, 70 * math.cos(a), 70 * math.sin(a) + light, 0.8, rotation=60, alpha=0),
                        frame(10 * i + 31, display=-1, tween=False)]
    return {"name": "OpenGiftBox", "bones": bones, "frames": animations._frames(p, pictures),
            "movements": {"PrepareOpen": {"duration": 60, "loop": True, "bones": prepare},
                          "Open": {"duration": 40, "loop": False, "bones": opening},
                          "AlwaysOpening": {"duration": 90, "loop": True, "bones": always}}}


@recipe
def gift_star_sparkle(w, h, colour=GOLD):
    img = animations.star_picture(w / animations.PX, colour)
    return img.resize((w, h), Image.LANCZOS)



@recipe
def rate_card_panel(w, h):
    """A plain white card with rounded corners and a soft shadow (the rate-us steps)."""
    c = Canvas(w, h)
    s = c.shape().rect((4, 3, w - 4, h - 7), r=14)
    c.shadow(s, 0, 3, 3, "#00000055")
    c.fill(s, WHITE)
    return c.result()


@recipe
def rate_star_row(w, h, count=5, locale=None):
    """Five red stars in a row: a full rating."""
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    size = min(h, w // count)
    star = rate_star(size, size, lit=True)
    gap = (w - size * count) / (count - 1) if count > 1 else 0
    for i in range(count):
        out.alpha_composite(star, (round(i * (size + gap)), (h - size) // 2))
    return out
