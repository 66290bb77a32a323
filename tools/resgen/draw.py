"""Small vector-style drawing kit over Pillow.

Everything is drawn supersampled (SS times the output size) as coverage masks and
downsampled at the end, which gives clean antialiased edges without a vector library.
Coordinates are in output pixels (floats), y down, like Pillow.
"""
from __future__ import annotations

import math

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

SS = 4


def rgba(colour, alpha: float = 1.0) -> tuple[int, int, int, int]:
    """'#rrggbb', '#rrggbbaa' or a tuple, with an extra opacity factor."""
    if isinstance(colour, str):
        h = colour.lstrip("#")
        vals = [int(h[i:i + 2], 16) for i in range(0, len(h), 2)]
    else:
        vals = list(colour)
    if len(vals) == 3:
        vals.append(255)
    vals[3] = round(vals[3] * alpha)
    return tuple(vals)


def mix(a, b, t: float):
    """Blend two colours; t=0 gives a, t=1 gives b."""
    ca, cb = rgba(a), rgba(b)
    return tuple(round(x + (y - x) * t) for x, y in zip(ca, cb))


def lighten(c, t: float):
    return mix(c, "#ffffff", t)


def darken(c, t: float):
    return mix(c, "#000000", t)


class Shape:
    """A coverage mask (mode L) at supersampled resolution."""

    def __init__(self, w: float, h: float, img: Image.Image | None = None, ss: int = SS):
        self.w, self.h, self.ss = w, h, ss
        self.img = img if img is not None else Image.new("L", (round(w * ss), round(h * ss)), 0)

    def _new(self, img):
        return Shape(self.w, self.h, img, self.ss)

    def _draw(self):
        return ImageDraw.Draw(self.img)

    def _pts(self, pts):
        return [(x * self.ss, y * self.ss) for x, y in pts]

    # primitives (each adds to this mask and returns it, so calls chain)
    def ellipse(self, box):
        x0, y0, x1, y1 = box
        self._draw().ellipse([x0 * self.ss, y0 * self.ss, x1 * self.ss - 1, y1 * self.ss - 1], fill=255)
        return self

    def circle(self, cx, cy, r):
        return self.ellipse((cx - r, cy - r, cx + r, cy + r))

    def rect(self, box, r: float = 0):
        x0, y0, x1, y1 = box
        b = [x0 * self.ss, y0 * self.ss, x1 * self.ss - 1, y1 * self.ss - 1]
        if r > 0:
            self._draw().rounded_rectangle(b, radius=r * self.ss, fill=255)
        else:
            self._draw().rectangle(b, fill=255)
        return self

    def poly(self, pts):
        self._draw().polygon(self._pts(pts), fill=255)
        return self

    def line(self, pts, width: float, caps: bool = True):
        pts = self._pts(pts)
        d = self._draw()
        d.line(pts, fill=255, width=max(1, round(width * self.ss)), joint="curve")
        if caps:
            r = width * self.ss / 2
            for x, y in (pts[0], pts[-1]):
                d.ellipse([x - r, y - r, x + r, y + r], fill=255)
        return self

    def arc(self, cx, cy, rx, ry, a0, a1, width: float, steps: int = 24):
        """Stroked arc; angles in degrees, 0 = right, clockwise (y down)."""
        return self.line(arc_points(cx, cy, rx, ry, a0, a1, steps), width)

    def smooth_poly(self, pts, steps: int = 12):
        """Closed shape through the points (Catmull-Rom), for organic outlines."""
        return self.poly(catmull_rom(pts, steps))

    # set algebra
    def __or__(self, o):
        return self._new(ImageChops.lighter(self.img, o.img))

    def __and__(self, o):
        return self._new(ImageChops.multiply(self.img, o.img))

    def __sub__(self, o):
        return self._new(ImageChops.subtract(self.img, o.img))

    def invert(self):
        return self._new(ImageChops.invert(self.img))

    def copy(self):
        return self._new(self.img.copy())

    def dilate(self, r: float):
        """Grow by r output pixels (rounded corners)."""
        if r <= 0:
            return self.copy()
        blurred = self.img.filter(ImageFilter.GaussianBlur(r * self.ss / 2.2))
        return self._new(blurred.point(lambda v: min(255, max(0, (v - 2) * 48))))

    def erode(self, r: float):
        return self.invert().dilate(r).invert()

    def blur(self, r: float):
        return self._new(self.img.filter(ImageFilter.GaussianBlur(r * self.ss)))

    def offset(self, dx: float, dy: float):
        return self._new(ImageChops.offset(self.img, round(dx * self.ss), round(dy * self.ss)))

    def scaled(self, alpha: float):
        return self._new(self.img.point(lambda v: round(v * alpha)))

    def bbox(self):
        b = self.img.getbbox()
        return None if b is None else tuple(v / self.ss for v in b)


def arc_points(cx, cy, rx, ry, a0, a1, steps=24):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


def catmull_rom(pts, steps=12):
    out = []
    n = len(pts)
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                                    + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in (0, 1)))
    return out


def star_points(cx, cy, r_out, r_in, points=5, rot=-90.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_star(w, h, cx, cy, r_out, r_in, points=5, rot=-90.0, round_by=0.0):
    s = Shape(w, h).poly(star_points(cx, cy, r_out, r_in, points, rot))
    return s.erode(round_by).dilate(round_by) if round_by else s


class Gradient:
    """Linear gradient between stops [(t, colour)], along an angle (90 = top to bottom).

    The box (output pixels) is the span the stops cover; the whole canvas by default.
    """

    def __init__(self, stops, angle: float = 90.0):
        self.stops = [(t, rgba(c)) for t, c in stops]
        self.angle = angle

    def _lut(self):
        ts = np.linspace(0.0, 1.0, 256)
        pos = [t for t, _ in self.stops]
        cols = np.array([c for _, c in self.stops], dtype=np.float64)
        return np.stack([np.interp(ts, pos, cols[:, k]) for k in range(4)], axis=1)

    def _param(self, xs, ys, box):
        x0, y0, x1, y1 = box
        a = math.radians(self.angle)
        dx, dy = math.cos(a), math.sin(a)
        proj = [x * dx + y * dy for x in (x0, x1) for y in (y0, y1)]
        lo, hi = min(proj), max(proj)
        return (xs * dx + ys * dy - lo) / max(hi - lo, 1e-6)

    def render(self, size, ss, box=None):
        w, h = size
        box = box or (0, 0, w / ss, h / ss)
        lut = np.round(self._lut()).astype(np.uint8)
        if type(self) is Gradient and self.angle in (90.0, 90):
            # vertical: one column, repeated
            ys = (np.arange(h, dtype=np.float64) + 0.5) / ss
            t = np.clip(self._param(np.zeros_like(ys), ys, box), 0.0, 1.0)
            col = lut[np.round(t * 255).astype(np.int32)]
            return Image.fromarray(np.ascontiguousarray(np.broadcast_to(col[:, None, :], (h, w, 4))), "RGBA")
        ys, xs = np.mgrid[0:h, 0:w].astype(np.float64)
        xs, ys = (xs + 0.5) / ss, (ys + 0.5) / ss
        t = np.clip(self._param(xs, ys, box), 0.0, 1.0)
        return Image.fromarray(lut[np.round(t * 255).astype(np.int32)], "RGBA")


class RadialGradient(Gradient):
    def __init__(self, stops, centre, radius):
        super().__init__(stops)
        self.centre, self.radius = centre, radius

    def _param(self, xs, ys, box):
        return np.hypot(xs - self.centre[0], ys - self.centre[1]) / self.radius


class Canvas:
    """An RGBA picture at supersampled resolution, painted with Shapes."""

    def __init__(self, w: float, h: float, ss: int = SS):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("RGBA", (round(w * ss), round(h * ss)), (0, 0, 0, 0))

    def shape(self) -> Shape:
        return Shape(self.w, self.h, ss=self.ss)

    def fill(self, shape: Shape, paint, alpha: float = 1.0, box=None):
        """Paint a colour or gradient through the shape's coverage."""
        size = self.img.size
        if isinstance(paint, Gradient):
            src = paint.render(size, self.ss, box)
        else:
            src = Image.new("RGBA", size, rgba(paint))
        cov = ImageChops.multiply(src.getchannel("A"), shape.img)
        if alpha < 1.0:
            cov = cov.point(lambda v: round(v * alpha))
        src.putalpha(cov)
        self.img = Image.alpha_composite(self.img, src)
        return self

    def outlined(self, shape: Shape, paint, outline, width: float, box=None):
        """Fill with a rim of the given width outside the shape."""
        self.fill(shape.dilate(width), outline)
        return self.fill(shape, paint, box=box)

    def shadow(self, shape: Shape, dx=0.0, dy=2.0, blur=2.0, colour="#00000055"):
        s = shape.offset(dx, dy)
        if blur:
            s = s.blur(blur)
        return self.fill(s, colour)

    def glow(self, shape: Shape, radius: float, colour):
        return self.fill(shape.dilate(radius * 0.3).blur(radius * 0.6), colour)

    def paste(self, image: Image.Image, x: float, y: float, scale: float = 1.0):
        """Composite an output-resolution image onto the canvas at (x, y)."""
        ss = self.ss * scale
        big = image.resize((max(1, round(image.width * ss)), max(1, round(image.height * ss))), Image.LANCZOS)
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        layer.paste(big, (round(x * self.ss), round(y * self.ss)))
        self.img = Image.alpha_composite(self.img, layer)
        return self

    def layer(self, canvas: "Canvas", alpha: float = 1.0):
        src = canvas.img
        if alpha < 1.0:
            src = src.copy()
            src.putalpha(src.getchannel("A").point(lambda v: round(v * alpha)))
        self.img = Image.alpha_composite(self.img, src)
        return self

    def result(self) -> Image.Image:
        return self.img.resize((round(self.w), round(self.h)), Image.LANCZOS)
