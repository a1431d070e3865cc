#!/usr/bin/env python3
# Draws the game's pixel art (sprites, About banner, icon) and writes the files the program embeds.
"""Usage: python3 tools/art/make_art.py [--out DIR] [--preview DIR] [--jobs N]

Writes into res/ (with --out, into DIR instead; the tests compare that with the committed files):
  bitmaps/<id>.bmp                 every sprite and the About banner, 8-bit, 256 colours
  bitmaps/<id>@2x.png, <id>@3x.png the same pictures drawn for screens of 2 and 3 device pixels to
                                   the pixel, opaque true colour
  icons/128_16.{bmp,png}, 128_32.{bmp,png}, 128_{48,64,96,128,256}.png   the icon, drawn by size
With --preview, also writes enlarged previews of every picture (read back from the written files),
side-by-side comparisons of each bitmap at its three scales, and sheets of the sprites on black
into DIR. The pictures are drawn in parallel, one worker per processor unless --jobs says.

Pure standard library on purpose: the committed files are the source the build embeds, and the
generator only has to run on a developer's machine when the art changes.

Every picture is drawn with supersampling (each device pixel averages SS x SS samples), lit by one
light from the upper left; the 1x pictures are then reduced to at most 256 colours with the
background kept exact.
"""

import argparse
import concurrent.futures
import math
import os
import struct
import sys
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# The board marks the selected ship in pure yellow and frames the zones in this orange. Keeping
# both exact values out of the art means those marks always stand out, on screen and in pixel
# probes; near shades are fine.
SIGNAL_COLOURS = {(255, 255, 0), (255, 120, 0)}

SS = 4  # samples per pixel along each axis


# --- vectors ------------------------------------------------------------------------------------


def norm3(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / n, v[1] / n, v[2] / n)


def dot3(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


# Screen y grows downwards, so "upper left" is negative x and negative y; z points at the viewer.
LIGHT = norm3((-0.55, -0.7, 0.55))
HALF = norm3((LIGHT[0], LIGHT[1], LIGHT[2] + 1.0))
FLAT = (0.0, 0.0, 1.0)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def scale(c, k):
    return tuple(x * k for x in c)


# --- materials ----------------------------------------------------------------------------------


class Material:
    """A lit surface: shadow colour in the dark, base colour in full light, a specular glint."""

    def __init__(self, base, shadow=None, shine=(255, 255, 255), gloss=18, glint=0.55,
                 ambient=0.22):
        self.base = base
        # Shadows lean towards blue, as in most space art; it keeps dark sides from going muddy.
        self.shadow = shadow or mix(scale(base, 0.18), (6, 12, 30), 0.35)
        self.shine = shine
        self.gloss = gloss
        self.glint = glint
        self.ambient = ambient

    def shade(self, n):
        diffuse = max(0.0, dot3(n, LIGHT))
        light = min(1.0, self.ambient + (1.0 - self.ambient) * diffuse * 1.15)
        c = mix(self.shadow, self.base, light)
        s = self.glint * max(0.0, dot3(n, HALF)) ** self.gloss
        return mix(c, self.shine, min(1.0, s))


def flat_colour(c):
    return lambda x, y, shape: c


def lit(material):
    return lambda x, y, shape: material.shade(shape.normal(x, y))


# --- shapes -------------------------------------------------------------------------------------
# Each shape answers contains(x, y) in pixel coordinates, a bounding box, and a surface normal
# that gives it its relief under the light.


class Ellipse:
    """An ellipse, optionally rotated (degrees); shaded as a bulging ellipsoid."""

    def __init__(self, cx, cy, rx, ry, angle=0.0, bulge=1.0):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        a = math.radians(angle)
        self.c, self.s = math.cos(a), math.sin(a)
        self.bulge = bulge

    def local(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        return (dx * self.c + dy * self.s) / self.rx, (-dx * self.s + dy * self.c) / self.ry

    def contains(self, x, y):
        u, v = self.local(x, y)
        return u * u + v * v <= 1.0

    def bbox(self):
        r = max(self.rx, self.ry)
        return self.cx - r, self.cy - r, self.cx + r, self.cy + r

    def normal(self, x, y):
        u, v = self.local(x, y)
        q = math.sqrt(max(0.0, 1.0 - u * u - v * v)) * self.bulge
        return norm3((u * self.c - v * self.s, u * self.s + v * self.c, q + 1e-6))


class Polygon:
    """A polygon (even-odd rule); its edges are bevelled so it reads as a raised plate."""

    def __init__(self, points, bevel=2.0, slope=1.3):
        self.pts = list(points)
        self.bevel, self.slope = bevel, slope
        self.edges = []
        n = len(self.pts)
        # Outward normals need the winding: positive area means clockwise on a y-down screen.
        pairs = [(self.pts[i], self.pts[(i + 1) % n]) for i in range(n)]
        area = sum(a[0] * b[1] - b[0] * a[1] for a, b in pairs)
        sign = 1.0 if area > 0 else -1.0
        for i in range(n):
            (x0, y0), (x1, y1) = self.pts[i], self.pts[(i + 1) % n]
            ex, ey = x1 - x0, y1 - y0
            length = math.hypot(ex, ey)
            self.edges.append((x0, y0, ex, ey, length, sign * ey / length, -sign * ex / length))

    def contains(self, x, y):
        inside = False
        n = len(self.pts)
        for i in range(n):
            (x0, y0), (x1, y1) = self.pts[i], self.pts[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                inside = not inside
        return inside

    def bbox(self):
        xs = [p[0] for p in self.pts]
        ys = [p[1] for p in self.pts]
        return min(xs), min(ys), max(xs), max(ys)

    def normal(self, x, y):
        best, nx, ny = 1e9, 0.0, 0.0
        for x0, y0, ex, ey, length, ox, oy in self.edges:
            t = max(0.0, min(1.0, ((x - x0) * ex + (y - y0) * ey) / (length * length)))
            d = math.hypot(x - x0 - t * ex, y - y0 - t * ey)
            if d < best:
                best, nx, ny = d, ox, oy
        if best >= self.bevel:
            return FLAT
        k = self.slope * (1.0 - best / self.bevel) ** 0.7
        return norm3((nx * k, ny * k, 1.0))


class Capsule:
    """A thick segment with round ends; shaded as a cylinder lying along it."""

    def __init__(self, x0, y0, x1, y1, r):
        self.x0, self.y0, self.x1, self.y1, self.r = x0, y0, x1, y1, r

    def nearest(self, x, y):
        ex, ey = self.x1 - self.x0, self.y1 - self.y0
        ll = ex * ex + ey * ey
        t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - self.x0) * ex + (y - self.y0) * ey) / ll))
        return x - self.x0 - t * ex, y - self.y0 - t * ey

    def contains(self, x, y):
        dx, dy = self.nearest(x, y)
        return dx * dx + dy * dy <= self.r * self.r

    def bbox(self):
        r = self.r
        return (min(self.x0, self.x1) - r, min(self.y0, self.y1) - r,
                max(self.x0, self.x1) + r, max(self.y0, self.y1) + r)

    def normal(self, x, y):
        dx, dy = self.nearest(x, y)
        u, v = dx / self.r, dy / self.r
        return norm3((u, v, math.sqrt(max(0.0, 1.0 - u * u - v * v)) + 1e-6))


class Clip:
    """The part of a shape inside a box (x0, y0, x1, y1); keeps the shape's normal."""

    def __init__(self, shape, x0=-1e9, y0=-1e9, x1=1e9, y1=1e9):
        self.shape, self.box = shape, (x0, y0, x1, y1)

    def contains(self, x, y):
        x0, y0, x1, y1 = self.box
        return x0 <= x <= x1 and y0 <= y <= y1 and self.shape.contains(x, y)

    def bbox(self):
        a, b = self.shape.bbox(), self.box
        return max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3])

    def normal(self, x, y):
        return self.shape.normal(x, y)


class Minus:
    """A shape with another cut out of it (rings, notches)."""

    def __init__(self, shape, hole):
        self.shape, self.hole = shape, hole

    def contains(self, x, y):
        return self.shape.contains(x, y) and not self.hole.contains(x, y)

    def bbox(self):
        return self.shape.bbox()

    def normal(self, x, y):
        return self.shape.normal(x, y)


class Both:
    """The part of a shape that lies inside another (detail kept on its hull); keeps the first
    shape's normal."""

    def __init__(self, shape, within):
        self.shape, self.within = shape, within

    def contains(self, x, y):
        return self.shape.contains(x, y) and self.within.contains(x, y)

    def bbox(self):
        a, b = self.shape.bbox(), self.within.bbox()
        return max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3])

    def normal(self, x, y):
        return self.shape.normal(x, y)


class Shifted:
    """A shape moved by (dx, dy): cut from the shape itself, it leaves a crescent along one side
    (rim lights)."""

    def __init__(self, shape, dx, dy):
        self.shape, self.dx, self.dy = shape, dx, dy

    def contains(self, x, y):
        return self.shape.contains(x - self.dx, y - self.dy)

    def bbox(self):
        x0, y0, x1, y1 = self.shape.bbox()
        return x0 + self.dx, y0 + self.dy, x1 + self.dx, y1 + self.dy

    def normal(self, x, y):
        return self.shape.normal(x - self.dx, y - self.dy)


class Outline:
    """The line along an ellipse's edge, of a given width (panel seams that follow a curved
    hull)."""

    def __init__(self, ellipse, width):
        self.e, self.half = ellipse, width / 2.0

    def contains(self, x, y):
        e = self.e
        u, v = e.local(x, y)
        q = math.sqrt(u * u + v * v)
        if q == 0.0:
            return False
        # The distance to the edge, to first order: the ellipse's level 1 over its gradient.
        g = math.hypot(u / e.rx, v / e.ry) / q
        return abs(q - 1.0) <= self.half * g

    def bbox(self):
        x0, y0, x1, y1 = self.e.bbox()
        h = self.half
        return x0 - h, y0 - h, x1 + h, y1 + h

    def normal(self, x, y):
        return FLAT


def place(points, cx, cy, size=1.0, angle=0.0):
    """Points drawn around (0, 0), scaled, rotated (degrees) and moved to (cx, cy)."""
    a = math.radians(angle)
    c, s = math.cos(a), math.sin(a)
    return [(cx + size * (x * c - y * s), cy + size * (x * s + y * c)) for x, y in points]


def around(cx, cy, rx, ry, degrees, angle=0.0):
    """Points on an ellipse (rotated by angle) at the given angles: lights round a rim."""
    a = math.radians(angle)
    c, s = math.cos(a), math.sin(a)
    out = []
    for d in degrees:
        u, v = rx * math.cos(math.radians(d)), ry * math.sin(math.radians(d))
        out.append((cx + u * c - v * s, cy + u * s + v * c))
    return out


def regular(n, cx, cy, r, angle=-90.0):
    return [(cx + r * math.cos(math.radians(angle + 360.0 * i / n)),
             cy + r * math.sin(math.radians(angle + 360.0 * i / n))) for i in range(n)]


# --- canvas -------------------------------------------------------------------------------------


class Canvas:
    """Premultiplied RGBA samples. bg None means a transparent canvas.

    Shapes are placed in logical pixels (the 1x picture's); the canvas holds k x k device pixels
    for each of them and SS x SS samples for each device pixel, so the same drawing comes out at
    2x or 3x with the same design, only finer."""

    def __init__(self, w, h, bg=None, k=1):
        self.w, self.h, self.bg, self.k = w, h, bg, k
        self.n = SS * k                       # samples along one logical pixel
        self.sw, self.sh = w * self.n, h * self.n
        n = self.sw * self.sh
        base = bg or (0, 0, 0)
        alpha = 1.0 if bg is not None else 0.0
        self.r = [float(base[0])] * n
        self.g = [float(base[1])] * n
        self.b = [float(base[2])] * n
        self.a = [alpha] * n

    @property
    def fine(self):
        """Whether detail finer than a logical pixel can show: drawn at 2x and 3x only, so the
        1x picture stays as it has always been."""
        return self.k >= 2

    def samples(self, box, pad=0.0):
        """Sample indices and centres (logical pixel units) within a box."""
        x0, y0, x1, y1 = box
        n = self.n
        i0 = max(0, int(math.floor((x0 - pad) * n)))
        i1 = min(self.sw, int(math.ceil((x1 + pad) * n)) + 1)
        j0 = max(0, int(math.floor((y0 - pad) * n)))
        j1 = min(self.sh, int(math.ceil((y1 + pad) * n)) + 1)
        for j in range(j0, j1):
            y = (j + 0.5) / n
            row = j * self.sw
            for i in range(i0, i1):
                yield row + i, (i + 0.5) / n, y

    def paint(self, shape, colour, alpha=1.0):
        """Covers the shape with colour(x, y, shape), the usual 'over' blend; alpha may be a
        number or, like colour, a function of the sample."""
        opacity = alpha if callable(alpha) else (lambda x, y, shape: alpha)
        for k, x, y in self.samples(shape.bbox()):
            if shape.contains(x, y):
                cr, cg, cb = colour(x, y, shape)
                a = opacity(x, y, shape)
                keep = 1.0 - a
                self.r[k] = cr * a + self.r[k] * keep
                self.g[k] = cg * a + self.g[k] * keep
                self.b[k] = cb * a + self.b[k] * keep
                self.a[k] = a + self.a[k] * keep

    def solid(self, shape, material, alpha=1.0):
        self.paint(shape, lit(material), alpha)

    def fill(self, shape, c, alpha=1.0):
        self.paint(shape, flat_colour(c), alpha)

    def glow(self, cx, cy, radius, c, strength=1.0):
        """Light added around a point, fading to nothing at the radius."""
        self._add(lambda x, y: math.hypot(x - cx, y - cy),
                  (cx - radius, cy - radius, cx + radius, cy + radius), radius, c, strength)

    def glow_line(self, x0, y0, x1, y1, radius, c, strength=1.0):
        """Light added along a segment: beams."""
        seg = Capsule(x0, y0, x1, y1, radius)
        self._add(lambda x, y: math.hypot(*seg.nearest(x, y)), seg.bbox(), radius, c, strength)

    def _add(self, distance, box, radius, c, strength):
        for k, x, y in self.samples(box):
            d = distance(x, y)
            if d < radius:
                f = strength * (1.0 - d / radius) ** 2
                self.r[k] += c[0] * f
                self.g[k] += c[1] * f
                self.b[k] += c[2] * f
                self.a[k] = min(1.0, self.a[k] + f)

    def resolve(self):
        """Averages the samples: a list of (r, g, b, a) per device pixel, colour not
        premultiplied."""
        out = []
        n = SS * SS
        for py in range(self.h * self.k):
            for px in range(self.w * self.k):
                r = g = b = a = 0.0
                for j in range(py * SS, py * SS + SS):
                    row = j * self.sw
                    for i in range(px * SS, px * SS + SS):
                        k = row + i
                        r += self.r[k]
                        g += self.g[k]
                        b += self.b[k]
                        a += self.a[k]
                r, g, b, a = r / n, g / n, b / n, a / n
                if a > 0:
                    r, g, b = r / a, g / a, b / a
                out.append((r, g, b, a))
        return out


def clamp8(v):
    return max(0, min(255, int(round(v))))


def opaque(pixels, bg):
    """Pixels over the background (black where the canvas was transparent), 8 bits a channel."""
    out = []
    for r, g, b, a in pixels:
        c = mix(bg, (r, g, b), a) if a < 1.0 else (r, g, b)
        c = (clamp8(c[0]), clamp8(c[1]), clamp8(c[2]))
        out.append(avoid_signal(c))
    return out


def avoid_signal(c):
    return (c[0], c[1] - 1, c[2]) if c in SIGNAL_COLOURS else c


# --- colour reduction ---------------------------------------------------------------------------


def median_cut(counts, n):
    """At most n colours for the given {colour: count}, by splitting the widest boxes."""
    boxes = [list(counts.items())]
    while len(boxes) < n:
        best, score = None, 0
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            spread = max(max(c[0][ch] for c in box) - min(c[0][ch] for c in box) for ch in range(3))
            weight = spread * math.sqrt(sum(c[1] for c in box))
            if weight > score:
                best, score = i, weight
        if best is None:
            break
        box = boxes.pop(best)
        ch = max(range(3), key=lambda k: max(c[0][k] for c in box) - min(c[0][k] for c in box))
        box.sort(key=lambda c: c[0][ch])
        total, half, cut = sum(c[1] for c in box), 0, 1
        for i, c in enumerate(box):
            half += c[1]
            if half * 2 >= total:
                cut = max(1, min(len(box) - 1, i + 1))
                break
        boxes += [box[:cut], box[cut:]]
    mapping, palette = {}, []
    for box in boxes:
        total = sum(c[1] for c in box)
        avg = tuple(clamp8(sum(c[0][ch] * c[1] for c in box) / total) for ch in range(3))
        avg = avoid_signal(avg)
        for c, _ in box:
            mapping[c] = len(palette)
        palette.append(avg)
    return palette, mapping


def indexed(pixels, bg):
    """A 256-colour palette with the exact background at index 0, and one index per pixel."""
    counts = {}
    for c in pixels:
        if c != bg:
            counts[c] = counts.get(c, 0) + 1
    palette, mapping = median_cut(counts, 255)
    palette = [bg] + palette
    indices = [0 if c == bg else mapping[c] + 1 for c in pixels]
    return palette, indices


# --- file formats -------------------------------------------------------------------------------


def bmp_bytes(w, h, palette, indices):
    """An uncompressed 8-bit BMP: BITMAPINFOHEADER, 256-entry table, bottom-up padded rows."""
    stride = (w + 3) & ~3
    pad = bytes(stride - w)
    rows = b"".join(bytes(indices[y * w:(y + 1) * w]) + pad for y in reversed(range(h)))
    table = palette + [(0, 0, 0)] * (256 - len(palette))
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in table)
    offset = 14 + 40 + len(colours)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
    return file_header + info + colours + rows


def read_bmp(path):
    """Width, height and RGB pixels (top row first) of one of our own BMPs."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    w, h = struct.unpack_from("<ii", data, 18)
    table = [struct.unpack_from("<BBB", data, 54 + 4 * i)[::-1] for i in range(256)]
    stride = (w + 3) & ~3
    pixels = []
    for y in range(h):
        row = offset + (h - 1 - y) * stride
        pixels += [table[data[row + x]] for x in range(w)]
    return w, h, pixels


def png_bytes(w, h, pixels, alpha=True):
    """An 8-bit PNG of (r, g, b, a) pixels, or of (r, g, b) ones as opaque true colour."""
    raw = b"".join(b"\0" + bytes(v for p in pixels[y * w:(y + 1) * w] for v in p)
                   for y in range(h))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", w, h, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def read_png(path):
    """Width, height and RGB pixels (top row first) of one of our own PNGs (no row filters)."""
    with open(path, "rb") as f:
        data = f.read()
    at, idat, w, h, kind = 8, b"", 0, 0, 0
    while at < len(data):
        length, tag = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        if tag == b"IHDR":
            w, h, _, kind = struct.unpack_from(">IIBB", body)
        elif tag == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    step = 4 if kind == 6 else 3
    stride = 1 + w * step
    pixels = []
    for y in range(h):
        row = raw[y * stride + 1:(y + 1) * stride]
        pixels += [tuple(row[x * step:x * step + 3]) for x in range(w)]
    return w, h, pixels


def bitmap_files(canvas):
    """The picture's files: the 8-bit BMP at 1x, a true-colour PNG at 2x and 3x (no colour
    reduction: the finer pictures are only ever shown on screens with colour to spare)."""
    bg = canvas.bg or (0, 0, 0)
    pixels = opaque(canvas.resolve(), bg)
    if canvas.k == 1:
        palette, indices = indexed(pixels, bg)
        return bmp_bytes(canvas.w, canvas.h, palette, indices)
    return png_bytes(canvas.w * canvas.k, canvas.h * canvas.k, pixels, alpha=False)


# --- shared parts -------------------------------------------------------------------------------

BLACK = (0, 0, 0)

TEAL = Material((46, 176, 172), shine=(225, 255, 250))
TEAL_DARK = Material((22, 112, 118), shine=(190, 245, 240), glint=0.35)
TEAL_GLASS = Material((120, 220, 230), shadow=(14, 60, 80), shine=(255, 255, 255), gloss=30,
                      glint=0.9)
GREEN = Material((46, 98, 56), shadow=(8, 22, 16), shine=(170, 225, 175), glint=0.45)
GREEN_DARK = Material((28, 66, 38), shadow=(5, 15, 10), shine=(120, 180, 130), glint=0.3)
GREY = Material((150, 156, 162), shadow=(26, 28, 38), shine=(255, 255, 255), gloss=22, glint=0.7)
GREY_DARK = Material((88, 92, 100), shadow=(18, 20, 28), shine=(220, 220, 230), glint=0.4)
BROWN = Material((178, 100, 42), shadow=(40, 20, 10), shine=(255, 210, 160), glint=0.45)
NAVY_DOME = Material((34, 52, 128), shadow=(6, 8, 26), shine=(200, 215, 255), gloss=30, glint=0.9)

MARK_RED = (222, 42, 38)
CYAN_GLOW = (120, 230, 255)
BLUE_GLOW = (70, 140, 255)
RED_GLOW = (255, 56, 36)
WARM_GLOW = (255, 214, 120)   # a pale gold, well away from the selection yellow


def engine(c, x, y, radius, colour, strength=1.0):
    """An exhaust or lamp: a soft halo with a white-hot core."""
    c.glow(x, y, radius, colour, strength)
    c.glow(x, y, radius * 0.45, (255, 255, 255), strength * 0.7)


# --- fine detail --------------------------------------------------------------------------------
# Drawn only on canvases with c.fine (2x and 3x): all of it is well under a logical pixel wide, so
# at 1x it would only smear the picture, while at 2x and 3x it resolves into the seams, lights and
# glints a model of the ship would show.


def seam(c, x0, y0, x1, y1, hull, width=0.3, depth=0.45):
    """A panel line cut into a hull: a dark groove with its lower edge catching the light (the
    light comes from above), kept on the hull."""
    c.fill(Both(Capsule(x0, y0, x1, y1, width / 2), hull), (0, 0, 0), depth)
    c.fill(Both(Capsule(x0, y0 + width * 0.6, x1, y1 + width * 0.6, width / 4), hull),
           (255, 255, 255), depth * 0.3)


def curved_seam(c, ellipse, hull, width=0.3, depth=0.45, x0=-1e9, y0=-1e9, x1=1e9, y1=1e9):
    """A panel line following an ellipse's edge, kept on the hull and within a box."""
    c.fill(Both(Clip(Outline(ellipse, width), x0, y0, x1, y1), hull), (0, 0, 0), depth)


def rivets(c, points, hull, shade=0.5):
    """Rivet heads: a dark dot with a glint on its upper left."""
    for x, y in points:
        c.fill(Both(Ellipse(x + 0.05, y + 0.05, 0.2, 0.2), hull), (0, 0, 0), shade)
        c.fill(Both(Ellipse(x - 0.07, y - 0.07, 0.11, 0.11), hull), (255, 255, 255), shade * 0.8)


def windows(c, points, colour=(255, 226, 160), w=0.7, h=0.45):
    """Lit windows: a small bright pane with a faint halo."""
    for x, y in points:
        c.glow(x, y, 1.2, colour, 0.22)
        c.fill(Polygon([(x - w / 2, y - h / 2), (x + w / 2, y - h / 2), (x + w / 2, y + h / 2),
                        (x - w / 2, y + h / 2)]), colour)


def glass(c, shape, cx, cy, rx, ry, rim=(0.45, 0.45), strength=0.75, rim_light=0.4):
    """Glass and domes: a soft specular highlight around (cx, cy), and a thin rim of light along
    the edge that faces the light, from the shape less itself moved by rim."""
    e = Ellipse(cx, cy, rx, ry)

    def soft(x, y, sh):
        u, v = e.local(x, y)
        return strength * max(0.0, 1.0 - u * u - v * v) ** 2

    c.paint(Both(e, shape), flat_colour((255, 255, 255)), soft)
    c.fill(Minus(shape, Shifted(shape, rim[0], rim[1])), (235, 250, 255), rim_light)


def hot_engine(c, x, y, r, colour, toward=(-1.0, 0.0), plume=0.0):
    """An engine's white-hot core and, when plume is given, a faint exhaust trail that long in the
    direction toward."""
    if plume > 0:
        dx, dy = toward
        n = math.hypot(dx, dy)
        c.glow_line(x, y, x + dx / n * plume, y + dy / n * plume, r * 0.55, colour, 0.22)
    c.glow(x, y, r * 0.32, (255, 255, 255), 1.0)


# --- the sprites --------------------------------------------------------------------------------


# Around its centre, so that the banner can draw it again at a distance.
DESTROYER_HULL = [(-26, -4.1), (-18, -5.1), (13, -5.1), (28.6, 0), (14, 5), (-24, 5), (-26, 3.4)]


def blue_destroyer(k=1):
    """129: long teal hull, raised dome on top, red markings along the side."""
    c = Canvas(60, 21, BLACK, k)
    for y in (11.6, 15.8):
        c.glow(2.6, y, 2.8, CYAN_GLOW, 1.0)
        if c.fine:
            hot_engine(c, 2.6, y, 2.8, CYAN_GLOW, plume=2.2)
    c.solid(Ellipse(27.0, 9.6, 10.0, 6.8), TEAL_DARK)              # the dome, behind the deck
    dome = Ellipse(27.0, 9.6, 6.5, 4.6)
    c.solid(dome, TEAL_GLASS)
    if c.fine:
        glass(c, dome, 24.4, 7.0, 2.6, 1.5)
        windows(c, [(18.9, 7.4), (20.1, 5.9), (33.9, 5.9), (35.1, 7.4)])   # the bridge
    hull = Polygon(place(DESTROYER_HULL, 30.0, 13.6), bevel=2.6)
    c.solid(hull, TEAL)
    c.solid(Polygon([(40, 13), (52, 13.6), (40, 16.5)], bevel=1.0), TEAL_DARK)  # prow plate
    for x in range(10, 39, 6):                                     # the red markings
        c.fill(Polygon([(x, 14.2), (x + 3.8, 14.2), (x + 3.8, 15.9), (x, 15.9)]), MARK_RED)
    if c.fine:
        seam(c, 4.5, 13.0, 40.0, 13.0, hull)                      # the deck line
        seam(c, 6.0, 17.2, 43.0, 17.2, hull)
        for x in (8.0, 40.8):                                      # section joints
            seam(c, x, 8.8, x, 18.4, hull)
        rivets(c, [(x + 0.5, 17.9) for x in range(9, 40, 3)], hull)
        windows(c, [(x + 1.9, 11.5) for x in range(10, 39, 6)])
    return c


def blue_shuttle(k=1):
    """130: oval teal hull with a long spike pointing to the right."""
    c = Canvas(36, 17, (16, 24, 33), k)
    engine(c, 2.6, 8.6, 2.8, CYAN_GLOW, 0.9)
    if c.fine:
        hot_engine(c, 2.6, 8.6, 2.8, CYAN_GLOW, plume=2.0)
    spike = Polygon([(18, 6.4), (35.4, 8.6), (18, 10.8)], bevel=1.2)
    c.solid(spike, TEAL_DARK)
    if c.fine:
        c.fill(Both(Capsule(18.0, 8.4, 35.0, 8.6, 0.12), spike), (210, 255, 250), 0.35)  # ridge
    hull = Ellipse(13.0, 8.5, 10.6, 6.1)
    c.solid(hull, TEAL)
    cockpit = Ellipse(17.2, 6.9, 3.2, 1.9)
    c.solid(cockpit, TEAL_GLASS)                                   # cockpit window
    c.fill(Clip(Minus(Ellipse(13.0, 8.5, 9.0, 4.9), Ellipse(13.0, 8.5, 9.0, 3.9)), y0=10.0),
           (20, 96, 104))                                          # the belly seam
    if c.fine:
        glass(c, cockpit, 16.2, 6.1, 1.6, 0.8)
        seam(c, 17.9, 5.1, 17.3, 8.7, cockpit, 0.22, 0.35)        # the window's frame
        for x in (6.0, 21.0):
            curved_seam(c, Ellipse(x + 1.6, 8.5, 1.6, 6.6), hull, x1=x + 1.6)
        windows(c, [(8.2, 7.0), (10.2, 6.8), (12.2, 6.8)])
    return c


def blue_light_fighter(k=1):
    """131: teal saucer with a bright light at its left end."""
    c = Canvas(36, 20, (16, 41, 49), k)
    saucer = Ellipse(20.5, 11.6, 14.2, 5.0, bulge=0.8)
    c.solid(saucer, TEAL)
    c.fill(Clip(Minus(Ellipse(20.5, 11.6, 14.2, 5.0), Ellipse(20.5, 11.0, 14.2, 4.2)), y0=11.6),
           (18, 92, 100))                                          # rim in shadow
    if c.fine:
        curved_seam(c, Ellipse(21.0, 10.8, 10.4, 2.9), saucer)    # the deck ring
        curved_seam(c, Ellipse(20.5, 11.0, 14.2, 4.2), saucer, y0=11.6, depth=0.3)
        windows(c, around(20.5, 11.4, 14.2, 4.5, range(45, 136, 18)), colour=(190, 245, 255))
    dome = Clip(Ellipse(21.5, 10.2, 6.2, 4.8), y1=10.6)
    c.solid(dome, TEAL_GLASS)
    if c.fine:
        glass(c, dome, 19.4, 7.6, 2.6, 1.3)
    c.glow(5.6, 11.6, 6.0, (170, 240, 255), 1.2)                   # the light at the left end
    c.glow(5.6, 11.6, 2.2, (255, 255, 255), 1.2)
    return c


def blue_fighter(k=1):
    """132: teal wedge with a glowing cockpit towards the right."""
    c = Canvas(36, 17, (8, 24, 33), k)
    engine(c, 5.0, 8.5, 3.0, CYAN_GLOW, 0.9)
    if c.fine:
        hot_engine(c, 5.0, 8.5, 3.0, CYAN_GLOW, plume=2.6)
    hull = Polygon([(2.4, 2.2), (34.6, 8.5), (2.4, 14.8), (7.0, 8.5)], bevel=3.2, slope=1.5)
    c.solid(hull, TEAL)
    c.solid(Polygon([(10, 7.4), (20, 8.5), (10, 9.6)], bevel=0.8), TEAL_DARK)   # spine
    if c.fine:
        for side in (1, -1):                                       # the wings' flaps
            seam(c, 4.4, 8.5 - side * 4.0, 18.0, 8.5 - side * 1.5, hull)
            seam(c, 9.0, 8.5 - side * 3.0, 6.4, 8.5 - side * 5.4, hull, depth=0.35)
    c.glow(23.5, 8.5, 3.4, WARM_GLOW, 0.9)
    cockpit = Ellipse(23.5, 8.5, 2.6, 1.2)
    c.fill(cockpit, (255, 236, 170))                               # the cockpit
    if c.fine:
        glass(c, cockpit, 22.6, 8.0, 1.3, 0.5)
        seam(c, 24.4, 7.3, 24.4, 9.7, cockpit, 0.2, 0.3)
    return c


def blue_bomber(k=1):
    """133: slanted teal hull with a glowing spot and orange-brown gear underneath."""
    c = Canvas(36, 27, (8, 8, 8), k)
    for x0, y0, x1, y1 in [(11.0, 17.0, 9.6, 23.4), (23.0, 12.5, 24.6, 19.6)]:   # landing gear
        leg = Capsule(x0, y0, x1, y1, 1.0)
        c.solid(leg, BROWN)
        foot = Ellipse(x1, y1 + 0.6, 2.6, 1.2)
        c.solid(foot, BROWN)
        if c.fine:
            seam(c, x1 - 2.2, y1 + 0.9, x1 + 2.2, y1 + 0.9, foot, 0.22, 0.4)
            rivets(c, [(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t) for t in (0.35, 0.7)], leg)
    engine(c, 4.4, 17.2, 3.2, CYAN_GLOW, 0.9)
    if c.fine:
        hot_engine(c, 4.4, 17.2, 3.2, CYAN_GLOW, toward=(-0.9, 0.43), plume=2.4)
    pod = Ellipse(18.6, 17.4, 5.4, 1.9, angle=-20)
    c.solid(pod, BROWN)                                            # the bomb pod, between the legs
    if c.fine:
        for t in (-2.6, 2.2):                                      # its bands
            x, y = 18.6 + 0.94 * t, 17.4 - 0.342 * t
            seam(c, x - 0.7, y - 1.9, x + 0.7, y + 1.9, pod, 0.32, 0.6)
    hull = Polygon([(3.4, 15.0), (12, 9.6), (30, 3.4), (34.4, 4.4), (28, 12.6), (6.4, 19.6)],
                   bevel=3.0)
    c.solid(hull, TEAL)
    plate = Polygon([(12, 12.2), (26, 7.0), (24.5, 9.8), (12.6, 14.0)], bevel=0.9)
    c.solid(plate, TEAL_DARK)
    if c.fine:
        for x, y in [(8.2, 16.4), (29.0, 6.6)]:                    # section joints
            seam(c, x - 1.9, y - 4.0, x + 1.9, y + 4.0, hull)
        rivets(c, [(12.9 + 1.9 * i, 12.6 - 0.7 * i) for i in range(7)], plate)
        windows(c, [(14.5, 10.0), (16.6, 9.25), (18.7, 8.5)])
    c.glow(27.6, 6.6, 3.6, CYAN_GLOW, 1.0)                         # the glowing spot
    c.glow(27.6, 6.6, 1.5, (255, 255, 255), 1.0)
    return c


def red_bomber(k=1):
    """140: slanted dark-green hull with three red engine lights along its lower edge."""
    c = Canvas(32, 18, BLACK, k)
    fin = Polygon([(21, 6.4), (25.4, 1.6), (28.6, 1.8), (27.6, 8.0)], bevel=1.2)
    c.solid(fin, GREEN_DARK)
    if c.fine:
        seam(c, 23.4, 6.6, 26.4, 2.6, fin, 0.24, 0.4)
    hull = Polygon([(1.2, 5.0), (8, 3.4), (22, 5.6), (30.6, 9.2), (25, 14.2), (6.6, 10.8)],
                   bevel=2.6)
    c.solid(hull, GREEN)
    if c.fine:
        seam(c, 11.2, 7.2, 28.4, 10.4, hull)                      # along the hull
        for x0, x1 in [(13.4, 12.6), (19.9, 19.1)]:                # and across it
            seam(c, x0, 4.0, x1, 13.4, hull)
        rivets(c, [(9.0 + 2.0 * i, 4.4 + 0.314 * i) for i in range(7)], hull)
        windows(c, [(15.2, 8.5), (16.9, 8.8), (22.4, 9.8)], colour=(230, 240, 200))
    canopy = Ellipse(7.4, 6.0, 3.2, 1.6, angle=8)
    c.solid(canopy, Material((60, 110, 90), shadow=(6, 20, 16), gloss=30, glint=0.9))
    if c.fine:
        glass(c, canopy, 6.4, 5.3, 1.5, 0.6)
        seam(c, 8.3, 4.6, 7.9, 7.5, canopy, 0.2, 0.35)
    for x, y in [(9.6, 11.8), (15.6, 13.0), (21.6, 14.2)]:
        c.glow(x, y, 2.8, RED_GLOW, 1.1)
        c.glow(x, y, 1.0, (255, 210, 190), 0.8)
        if c.fine:
            hot_engine(c, x, y, 2.8, RED_GLOW, toward=(-0.4, 1.0), plume=1.4)
    return c


def red_destroyer(k=1):
    """141: long dark-green elliptical hull with a small blue mark at the upper right.

    The painter never shows the bottom row, so the hull stays clear of it."""
    c = Canvas(60, 26, BLACK, k)
    for y in (10.0, 14.8):                                         # engines at the stern
        c.glow(3.4, y, 3.0, RED_GLOW, 1.1)
        if c.fine:
            hot_engine(c, 3.4, y, 3.0, RED_GLOW, plume=2.4)
    hull = Ellipse(31.0, 12.4, 27.4, 9.4, bulge=0.9)
    c.solid(hull, GREEN)
    if c.fine:
        for x in (11.0, 51.0):                                     # hull sections
            curved_seam(c, Ellipse(x + 1.4, 12.4, 1.4, 9.8), hull, x1=x + 1.4)
        curved_seam(c, Ellipse(31.0, 12.4, 26.0, 7.4), hull, y0=13.0, depth=0.35)
    deck = Clip(Ellipse(33.0, 9.8, 14.0, 5.2, bulge=1.4), y1=10.2)
    c.solid(deck, GREEN)                                           # the raised deck
    c.fill(Clip(Minus(Ellipse(31.0, 12.4, 25.0, 4.4), Ellipse(31.0, 12.0, 25.0, 3.6)), y0=12.4),
           (22, 52, 30))                                           # a seam along the side
    if c.fine:
        rivets(c, around(31.0, 12.0, 25.0, 3.2, range(25, 160, 10)), hull, 0.4)
        windows(c, [(x, 8.9) for x in (24.5, 27.5, 30.5, 33.5, 36.5, 39.5)],
                colour=(230, 240, 200))
    c.fill(Ellipse(48.0, 7.4, 2.4, 1.3), (70, 130, 255))           # the blue mark
    c.glow(48.0, 7.4, 2.6, (60, 120, 255), 0.6)
    if c.fine:
        c.glow(47.5, 7.1, 0.9, (220, 235, 255), 0.7)
    return c


def red_boarding_craft(k=1):
    """142: grey cylinder lying at a slant, its lower-left end glowing blue."""
    c = Canvas(32, 21, BLACK, k)
    x0, y0, x1, y1 = 7.6, 14.6, 25.0, 6.0
    body = Capsule(x0, y0, x1, y1, 4.6)
    c.solid(body, GREY)
    dx, dy = (x1 - x0) / 6, (y1 - y0) / 6
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length              # along the body
    nx, ny = uy, -ux                                               # across it, to the upper left
    if c.fine:
        for s, depth in ((2.3, 0.35), (-2.6, 0.4)):                # seams along the body
            seam(c, x0 + nx * s, y0 + ny * s, x1 + nx * s, y1 + ny * s, body, 0.28, depth)
    for t in (2, 4):                                               # hull bands
        cx, cy = x0 + dx * t, y0 + dy * t
        c.fill(Ellipse(cx, cy, 0.8, 4.7, angle=-26), (70, 74, 84))
        if c.fine:
            rivets(c, [(cx + ux * side + nx * s, cy + uy * side + ny * s)
                       for side in (-1.2, 1.2) for s in (-3.0, -1.5, 0.0, 1.5, 3.0)], body, 0.4)
    if c.fine:
        windows(c, [(x0 + dx * t + nx * 0.6, y0 + dy * t + ny * 0.6) for t in (3, 5)],
                colour=(255, 236, 190))
    nose = Ellipse(x1 + 1.2, y1 - 0.6, 1.8, 3.2, angle=-26)
    c.solid(nose, GREY_DARK)                                       # docking nose
    if c.fine:
        curved_seam(c, Ellipse(x1 + 1.4, y1 - 0.7, 1.0, 2.0, angle=-26), nose, 0.24, 0.5)
    c.glow(x0 - 1.4, y0 + 1.0, 5.0, BLUE_GLOW, 1.1)
    c.glow(x0 - 1.4, y0 + 1.0, 2.0, (200, 230, 255), 1.0)
    if c.fine:
        hot_engine(c, x0 - 1.4, y0 + 1.0, 3.0, BLUE_GLOW, toward=(-ux, -uy), plume=2.0)
    return c


def grey_saucer(h, dome, glowing, k):
    """143 and 144: a flat grey saucer with a dome, glowing or dark."""
    c = Canvas(32, h, BLACK, k)
    cy = h - 4.4
    if glowing:
        c.glow(16.0, cy - 2.6, 6.0, BLUE_GLOW, 0.8)
    saucer = Ellipse(16.0, cy, 14.8, 3.0, bulge=0.7)
    c.solid(saucer, GREY)
    c.fill(Clip(Minus(Ellipse(16.0, cy, 14.8, 3.0), Ellipse(16.0, cy - 0.6, 14.8, 2.6)), y0=cy),
           (54, 58, 68))
    if c.fine:
        curved_seam(c, Ellipse(16.0, cy - 0.5, 9.6, 1.7), saucer, 0.26, 0.4)
        rim = around(16.0, cy + 0.1, 14.0, 2.3, range(30, 151, 20))
        if glowing:
            windows(c, rim, colour=(170, 215, 255), w=0.6, h=0.4)
        else:
            rivets(c, rim, saucer, 0.6)
    shell = Clip(Ellipse(16.0, cy - 0.6, 5.6, 4.4), y1=cy - 0.4)
    c.solid(shell, dome)
    if glowing:
        c.glow(14.6, cy - 3.0, 2.2, (220, 240, 255), 0.9)
    if c.fine:
        glass(c, shell, 14.2, cy - 3.1, 2.0, 0.9, strength=0.6 if glowing else 0.45)
    return c


def red_fighter(k=1):
    """143: flat grey saucer with a glowing blue dome."""
    return grey_saucer(12, Material((90, 160, 255), shadow=(30, 60, 170), shine=(255, 255, 255),
                                    gloss=20, glint=0.8, ambient=0.6), True, k)


def red_light_fighter(k=1):
    """144: flat grey saucer with a dark blue dome."""
    return grey_saucer(13, NAVY_DOME, False, k)


def sphere(bg, base, k):
    """147 and 148: the repair stations."""
    c = Canvas(24, 20, bg, k)
    m = Material(base, shine=(255, 255, 255), gloss=24, glint=0.8)
    ball = Ellipse(12.0, 10.0, 8.6, 8.6)
    c.solid(ball, m)
    band = Minus(Ellipse(12.0, 10.0, 8.6, 8.6), Ellipse(12.0, 10.0, 8.6, 1.8))
    c.fill(Clip(band, y0=9.0, y1=11.0), scale(base, 0.55))        # an equator band
    if c.fine:
        for dy in (0.0, 1.1):                                      # the band's edges
            curved_seam(c, Ellipse(12.0, 10.0 + dy, 8.6, 1.8), ball, 0.26, 0.45, y0=10.0 + dy)
        windows(c, around(12.0, 10.55, 8.3, 1.8, range(40, 141, 25)), colour=(255, 236, 200),
                w=0.55, h=0.4)
        glass(c, ball, 8.8, 6.6, 3.2, 2.6, strength=0.3, rim_light=0.2)
    return c


def ring(bg, base, k):
    """149 and 150: the bases, pentagonal rings."""
    c = Canvas(20, 20, bg, k)
    m = Material(base, shine=(255, 255, 255), gloss=16, glint=0.7)
    outer = Polygon(regular(5, 10.0, 10.6, 9.4), bevel=1.8, slope=1.6)
    inner = Polygon(regular(5, 10.0, 10.6, 4.8), bevel=1.8, slope=1.6)

    class Band:
        # Bevels on both edges: the inner edge's outward normal points into the hole.
        def contains(self, x, y):
            return outer.contains(x, y) and not inner.contains(x, y)

        def bbox(self):
            return outer.bbox()

        def normal(self, x, y):
            a, b = outer.normal(x, y), inner.normal(x, y)
            if b != FLAT:
                return norm3((-b[0], -b[1], b[2]))
            return a

    c.solid(Band(), m)
    if c.fine:
        band = Band()
        corners = zip(regular(5, 10.0, 10.6, 9.4), regular(5, 10.0, 10.6, 4.8))
        for (ox, oy), (ix, iy) in corners:                         # the mitred joints
            seam(c, ox, oy, ix, iy, band, 0.24, 0.4)
        windows(c, regular(5, 10.0, 10.6, 5.75, angle=-54.0), colour=(255, 236, 200),
                w=0.55, h=0.45)
    return c


SPRITES = {
    129: blue_destroyer,
    130: blue_shuttle,
    131: blue_light_fighter,
    132: blue_fighter,
    133: blue_bomber,
    140: red_bomber,
    141: red_destroyer,
    142: red_boarding_craft,
    143: red_fighter,
    144: red_light_fighter,
    147: lambda k=1: sphere((5, 5, 5), (48, 110, 235), k),
    148: lambda k=1: sphere((3, 3, 3), (220, 44, 40), k),
    149: lambda k=1: ring((5, 5, 5), (214, 44, 40), k),
    150: lambda k=1: ring(BLACK, (52, 116, 240), k),
}


# --- the About banner ---------------------------------------------------------------------------


class Random:
    """A tiny fixed generator, so the art comes out the same on every run."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x7FFFFFFF

    def between(self, a, b):
        return a + (b - a) * self.next()


WEDGE = [(-9, -5.6), (10, 0), (-9, 5.6), (-6.2, 0)]


def fire_colour(t):
    """Flame from its edge (0) to its heart (1): smoky red, orange, pale gold, near white."""
    stops = [(0.0, (120, 18, 8)), (0.35, (226, 66, 14)), (0.65, (255, 158, 40)),
             (0.85, (255, 222, 130)), (1.0, (255, 248, 220))]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0))
    return stops[-1][1]


def flame(c, cx, cy, rx, ry, angle=0.0, heat=1.0):
    """One tongue of fire: an ellipse hottest at its centre, fading out at its edge."""
    def depth(shape, x, y):
        u, v = shape.local(x, y)
        return 1.0 - math.sqrt(u * u + v * v)

    c.paint(Ellipse(cx, cy, rx, ry, angle), lambda x, y, sh: fire_colour(heat * depth(sh, x, y)),
            lambda x, y, sh: min(1.0, 2.5 * depth(sh, x, y)))


def fireball(c, rnd, cx, cy, size, drift=-60.0):
    """Fire bursting from a hull: a red glow, flame tongues streaming off in the drift direction
    (degrees), a white-hot heart, and sparks thrown clear."""
    c.glow(cx, cy, size * 2.0, (140, 26, 8), 0.7)
    da = math.radians(drift)
    for _ in range(6):
        along = rnd.between(0.3, 1.4) * size
        side = rnd.between(-0.6, 0.6) * size
        x = cx + along * math.cos(da) - side * math.sin(da)
        y = cy + along * math.sin(da) + side * math.cos(da)
        r = size * rnd.between(0.3, 0.5)
        flame(c, x, y, r * 1.8, r * 0.8, drift + rnd.between(-20, 20), heat=0.8)
    for _ in range(4):
        a = rnd.between(0, 2 * math.pi)
        d = rnd.between(0.2, 0.5) * size
        flame(c, cx + d * math.cos(a), cy + d * math.sin(a), size * 0.55, size * 0.45,
              rnd.between(0, 180), heat=0.9)
    flame(c, cx, cy, size * 0.6, size * 0.5, drift, heat=1.1)
    c.glow(cx, cy, size * 0.9, (255, 200, 120), 0.35)
    for _ in range(8):
        a = rnd.between(0, 2 * math.pi)
        d = rnd.between(1.3, 2.3) * size
        c.glow(cx + d * math.cos(a), cy + d * math.sin(a), 1.0, (255, 190, 90), 1.0)


def embers(c, rnd, cx, cy, size):
    """What only a finer picture shows of an explosion: small licks of flame round its edge and
    sparks streaking out from its heart."""
    for _ in range(5):
        a = rnd.between(0, 2 * math.pi)
        d = rnd.between(0.5, 0.9) * size
        flame(c, cx + d * math.cos(a), cy + d * math.sin(a), size * 0.16, size * 0.08,
              math.degrees(a), heat=0.75)
    for _ in range(int(size * 0.6)):
        a = rnd.between(0, 2 * math.pi)
        d = rnd.between(0.9, 1.6) * size
        x, y = cx + d * math.cos(a), cy + d * math.sin(a)
        tail = rnd.between(1.2, 2.4)
        c.glow_line(x - tail * math.cos(a), y - tail * math.sin(a), x, y, 0.35, (255, 170, 70),
                    0.6)
        c.glow(x, y, 0.5, (255, 240, 200), 1.0)


def debris(c, rnd, cx, cy, size, count):
    """Torn plates of grey hull flung out of an explosion."""
    for _ in range(count):
        a = rnd.between(0, 2 * math.pi)
        d = rnd.between(1.1, 1.8) * size
        shard = place([(-1.6, -0.8), (1.8, -0.4), (0.4, 1.0)], cx + d * math.cos(a),
                      cy + d * math.sin(a), rnd.between(0.6, 1.1), rnd.between(0, 360))
        c.solid(Polygon(shard, bevel=0.6), GREY_DARK)


def banner(k=1):
    """145: teal ships at the upper left fire red and orange beams at grey ships bursting into
    flame at the right, on black with a few stars."""
    c = Canvas(200, 100, BLACK, k)
    rnd = Random(145)
    for i in range(52):
        x, y = rnd.between(2, 198), rnd.between(2, 98)
        bright = rnd.next() ** 2
        tone = mix((110, 120, 160), (255, 250, 235), bright)
        if i % 9 == 0:                                             # a few bright ones, with a halo
            c.glow(x, y, 2.0, tone, 0.8)
            if c.fine:                                             # and a glint's four rays
                for ex, ey in ((2.6, 0.0), (0.0, 2.6)):
                    c.glow_line(x - ex, y - ey, x + ex, y + ey, 0.35, tone, 0.5)
        c.fill(Ellipse(x, y, 0.5, 0.5), scale(tone, 0.5 + 0.5 * bright))
    if c.fine:
        # Faint stars too small for the 1x picture, from a generator of their own so that the
        # stars, debris and flames above stay where they are at every scale.
        dust = Random(1450)
        for _ in range(90):
            x, y = dust.between(1, 199), dust.between(1, 99)
            tone = mix((90, 100, 150), (230, 230, 240), dust.next() ** 2)
            c.fill(Ellipse(x, y, 0.22, 0.22), tone, 0.8)

    # The targets: a saucer and a cylinder at the right, both hit.
    saucer = (156.0, 40.0)
    cylinder = (170.0, 74.0)
    disc = Ellipse(saucer[0], saucer[1], 15.0, 3.6, angle=-8, bulge=0.7)
    c.solid(disc, GREY)
    if c.fine:
        curved_seam(c, Ellipse(saucer[0] - 0.6, saucer[1] - 0.3, 10.0, 2.2, angle=-8), disc)
    dome = Clip(Ellipse(saucer[0] - 1, saucer[1] - 1.0, 6.0, 5.0), y1=saucer[1] - 1.2)
    c.solid(dome, GREY_DARK)
    if c.fine:
        glass(c, dome, saucer[0] - 3.0, saucer[1] - 4.2, 2.0, 1.0, strength=0.45)
    cx, cy = cylinder
    body = Capsule(cx - 10, cy + 6, cx + 11, cy - 5, 5.0)
    c.solid(body, GREY)
    if c.fine:
        ux, uy = 21.0 / math.hypot(21, 11), -11.0 / math.hypot(21, 11)
        seam(c, cx - 10 + uy * 2.6, cy + 6 - ux * 2.6, cx + 11 + uy * 2.6, cy - 5 - ux * 2.6,
             body, 0.3, 0.35)
        for t in (-4.0, 5.0):                                      # hull bands
            bx, by = cx + 0.5 + ux * t, cy + 0.5 + uy * t
            seam(c, bx + uy * 5.2, by - ux * 5.2, bx - uy * 5.2, by + ux * 5.2, body, 0.45, 0.5)
    c.solid(Ellipse(cylinder[0] + 12, cylinder[1] - 5.6, 2.0, 4.2, angle=-28), GREY_DARK)
    far = Ellipse(186.0, 20.0, 9.0, 2.4, angle=6, bulge=0.7)
    c.solid(far, GREY)          # a third, far off
    far_dome = Clip(Ellipse(185.6, 19.0, 3.6, 3.0), y1=19.2)
    c.solid(far_dome, GREY_DARK)
    if c.fine:
        curved_seam(c, Ellipse(186.0, 19.8, 6.2, 1.4, angle=6), far, 0.24, 0.35, y0=19.2)
        glass(c, far_dome, 184.4, 17.0, 1.3, 0.6, strength=0.4)
        windows(c, around(186.0, 20.4, 8.0, 1.5, range(40, 141, 25), angle=6),
                colour=(190, 215, 255), w=0.45, h=0.35)

    # The attackers, upper left, nosed down towards the targets.
    ships = [(34.0, 22.0, 1.35, 14), (16.0, 40.0, 1.0, 20), (58.0, 12.0, 0.9, 10)]
    for x, y, size, angle in ships:
        dx, dy = size * math.cos(math.radians(angle)), size * math.sin(math.radians(angle))
        engine(c, x - 8 * dx, y - 8 * dy, 3.4 * size, CYAN_GLOW, 0.9)
        if c.fine:
            c.glow_line(x - 8 * dx, y - 8 * dy, x - 11 * dx, y - 11 * dy, 1.6 * size, CYAN_GLOW,
                        0.2)                                       # the exhaust's trail
        hull = Polygon(place(WEDGE, x, y, size, angle), bevel=2.6 * size, slope=1.5)
        c.solid(hull, TEAL)
        if c.fine:
            for side in (1, -1):                                   # the wings' flaps
                (ax, ay), (bx, by), (px, py), (qx, qy) = place(
                    [(-7.8, -3.6 * side), (0.2, -1.3 * side), (-5.1, -2.7 * side),
                     (-6.6, -4.8 * side)], x, y, size, angle)
                seam(c, ax, ay, bx, by, hull, 0.3)
                seam(c, px, py, qx, qy, hull, 0.3, 0.35)
        c.glow(x + 3.4 * dx, y + 3.4 * dy, 2.4 * size, WARM_GLOW, 0.8)            # cockpit
        if c.fine:
            cockpit = Ellipse(x + 3.4 * dx, y + 3.4 * dy, 1.5 * size, 0.7 * size, angle)
            c.fill(cockpit, (255, 236, 170), 0.55)
            glass(c, cockpit, x + 2.9 * dx, y + 3.4 * dy - 0.3 * size, 0.8 * size, 0.35 * size)
    # A destroyer riding behind them, smaller with distance.
    x, y, size, angle = 13.0, 9.0, 0.4, 8
    a = math.radians(angle)
    c.glow(x - 27 * size * math.cos(a), y - 27 * size * math.sin(a), 2.4, CYAN_GLOW, 0.8)
    dome = place([(-3.0, -4.0)], x, y, size, angle)[0]
    c.solid(Ellipse(dome[0], dome[1], 9.0 * size, 6.0 * size, angle), TEAL_DARK)
    c.solid(Polygon(place(DESTROYER_HULL, x, y, size, angle), bevel=1.2, slope=1.2), TEAL_DARK)

    # The beams: red and orange, each a wide dim glow round a hot thin core.
    beams = [(ships[0], (saucer[0] - 4, saucer[1] + 1), (255, 40, 30)),
             (ships[1], (cylinder[0] - 4, cylinder[1] + 1), (255, 140, 30)),
             (ships[2], (saucer[0] + 3, saucer[1] - 1), (255, 140, 30)),
             (ships[0], (cylinder[0] + 2, cylinder[1] - 2), (255, 40, 30))]
    for (x, y, size, angle), (tx, ty), colour in beams:
        a = math.radians(angle)
        sx, sy = x + 10 * size * math.cos(a), y + 10 * size * math.sin(a)
        c.glow_line(sx, sy, tx, ty, 2.2, colour, 0.55)
        c.glow_line(sx, sy, tx, ty, 0.9, mix(colour, (255, 255, 255), 0.5), 0.9)

    debris(c, rnd, saucer[0] - 3, saucer[1], 7.0, 4)
    debris(c, rnd, cylinder[0] - 2, cylinder[1] - 1, 8.0, 5)
    fireball(c, rnd, saucer[0] - 3, saucer[1], 7.0)
    fireball(c, rnd, cylinder[0] - 3, cylinder[1], 7.5)
    fireball(c, rnd, cylinder[0] + 9, cylinder[1] - 4, 4.0)
    if c.fine:
        sparks = Random(1451)
        for x, y, size in [(saucer[0] - 3, saucer[1], 7.0), (cylinder[0] - 3, cylinder[1], 7.5),
                           (cylinder[0] + 9, cylinder[1] - 4, 4.0)]:
            embers(c, sparks, x, y, size)
    return c


# --- the icon -----------------------------------------------------------------------------------


def icon(size, fine=False):
    """Icon 128: a teal ship and a red ship facing each other over a dark disc.

    Drawn on a 32-unit grid at any size; at 16 pixels the ships grow a little against the disc
    so that they stay two clear arrowheads. With fine, the sizes with pixels to spare for it also
    show the ships' panel lines and their engines' white-hot cores, and from 96 px on faint stars
    in the disc."""
    c = Canvas(size, size, None)
    s = size / 32.0
    k = s * (1.2 if size <= 16 else 1.0)
    line = max(0.7, 0.22 * s)                                      # a fine line, in pixels
    disc = Ellipse(16 * s, 16 * s, 15.2 * s, 15.2 * s)
    c.solid(disc, Material((30, 34, 70), shadow=(6, 6, 16), shine=(120, 140, 230), glint=0.3,
                           gloss=8, ambient=0.15))
    rim = Minus(disc, Ellipse(16.9 * s, 16.9 * s, 15.0 * s, 15.0 * s))
    c.fill(rim, (110, 150, 235), 0.6)                              # the lit edge, upper left
    if fine and size >= 96:                                        # smaller, they are only grit
        stars = Random(128)
        for _ in range(14):
            a, d = stars.between(0, 2 * math.pi), 13.0 * math.sqrt(stars.next())
            tone = mix((90, 100, 160), (235, 235, 250), stars.next())
            c.fill(Ellipse((16 + d * math.cos(a)) * s, (16 + d * math.sin(a)) * s,
                           line * 0.45, line * 0.45), tone, 0.9)
    ships = [((9.6, 11.6), 1.0, 12, Material((60, 204, 196), shine=(235, 255, 250)), CYAN_GLOW),
             ((22.4, 20.4), -1.0, 12, Material((222, 54, 46), shine=(255, 222, 212)), RED_GLOW)]
    for (x, y), facing, angle, material, exhaust in ships:
        wedge = [(-7.4 * facing, -5.2), (8.2 * facing, 0), (-7.4 * facing, 5.2), (-4.6 * facing, 0)]
        a = math.radians(angle)
        ex = x * s - 6.4 * k * facing * math.cos(a)
        ey = y * s - 6.4 * k * facing * math.sin(a)
        c.glow(ex, ey, 3.0 * k, exhaust, 0.9)
        if fine:
            c.glow(ex, ey, 0.9 * k, (255, 255, 255), 1.0)
        hull = Polygon(place(wedge, x * s, y * s, k, angle), bevel=2.4 * k, slope=1.6)
        c.solid(hull, material)
        if fine:
            for side in (1, -1):                                   # the wings' flaps
                (ax, ay), (bx, by), (px, py), (qx, qy) = place(
                    [(-6.4 * facing, -3.35 * side), (0.16 * facing, -1.2 * side),
                     (-4.2 * facing, -2.5 * side), (-5.4 * facing, -4.46 * side)],
                    x * s, y * s, k, angle)
                seam(c, ax, ay, bx, by, hull, line)
                seam(c, px, py, qx, qy, hull, line, 0.35)
    return c


def icon_files(size, bmp, fine):
    """The icon's RGBA PNG at one size, and the 8-bit BMP on black if asked for."""
    pixels = icon(size, fine).resolve()
    rgba = []
    for r, g, b, a in pixels:
        c = avoid_signal((clamp8(r), clamp8(g), clamp8(b)))
        rgba.append(c + (clamp8(a * 255),))
    files = {"icons/128_%d.png" % size: png_bytes(size, size, rgba)}
    if bmp:
        palette, indices = indexed(opaque(pixels, BLACK), BLACK)
        files["icons/128_%d.bmp" % size] = bmp_bytes(size, size, palette, indices)
    return files


# --- the files ----------------------------------------------------------------------------------

PICTURES = dict(SPRITES)
PICTURES[145] = banner

SCALES = (1, 2, 3)

# The icon's drawn sizes, each with whether it also comes as a BMP (the 1x window icon) and whether
# it shows the fine detail. 48 to 256 cover the window icon at 2x and 3x and the desktop's sizes,
# so that none of them is sampled from another, and every size the detail can show in has it.
ICON_SIZES = {16: (True, False), 32: (True, False), 48: (False, True), 64: (False, True),
              96: (False, True), 128: (False, True), 256: (False, True)}


def bitmap_name(number, k):
    return "bitmaps/%d.bmp" % number if k == 1 else "bitmaps/%d@%dx.png" % (number, k)


def draw_bitmap(number, k):
    return {bitmap_name(number, k): bitmap_files(PICTURES[number](k))}


def draw_icon(size):
    return icon_files(size, *ICON_SIZES[size])


def jobs():
    """Every drawing as (cost, function, arguments), the costliest first so that no long one is
    left to start last. The cost is a rough count of pixels."""
    out = []
    for number in PICTURES:
        area = 200 * 100 if number == 145 else 36 * 20            # the banner, or about a sprite
        for k in SCALES:
            out.append((area * k * k, draw_bitmap, (number, k)))
    for size in ICON_SIZES:
        out.append((2 * size * size, draw_icon, (size,)))         # slower to shade, pixel by pixel
    out.sort(key=lambda job: -job[0])
    return out


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def draw_all(out, workers=None):
    """Draws every picture, in parallel, and writes the files under out (bitmaps/, icons/).
    Each drawing is a pure function of its arguments, so the files do not depend on the order in
    which the workers finish."""
    with concurrent.futures.ProcessPoolExecutor(max_workers=workers) as pool:
        running = [pool.submit(function, *args) for _, function, args in jobs()]
        for future in running:
            for name, data in future.result().items():
                write(os.path.join(out, name), data)


# --- previews -----------------------------------------------------------------------------------


def enlarged(w, h, pixels, k):
    out = []
    for y in range(h * k):
        row = pixels[(y // k) * w:(y // k + 1) * w]
        for p in row:
            out += [p + (255,)] * k
    return out


def sheet(pictures, k, gap=10):
    """The sprites side by side on black, each in its own files at scale k."""
    sheet_w, sheet_h = 420 * k, 80 * k
    out = [(0, 0, 0)] * (sheet_w * sheet_h)
    x, y, line = gap * k, gap * k, 0
    for w, h, pixels in pictures:
        if x + w > sheet_w:
            x, y, line = gap * k, y + line + gap * k, 0
        for j in range(h):
            out[(y + j) * sheet_w + x:(y + j) * sheet_w + x + w] = pixels[j * w:(j + 1) * w]
        x, line = x + w + gap * k, max(line, h)
    return sheet_w, sheet_h, out


def preview(folder, res):
    """Read back from the written files: every picture enlarged 8x; each bitmap at 1x, 2x and 3x
    side by side, all enlarged to the same size (6x its logical size), to compare the finer
    drawings with the picture they refine; and the sprites on black at 1x, 2x, 3x and (the 1x
    ones) enlarged 4x."""
    os.makedirs(folder, exist_ok=True)
    numbers = sorted(SPRITES) + [145]
    for path in ([os.path.join(res, bitmap_name(n, 1)) for n in numbers]
                 + [os.path.join(res, "icons", "128_%d.bmp" % s) for s in (32, 16)]):
        w, h, pixels = read_bmp(path)
        name = os.path.splitext(os.path.basename(path))[0]
        write(os.path.join(folder, name + ".png"),
              png_bytes(w * 8, h * 8, enlarged(w, h, pixels, 8)))
    for n in numbers:
        scaled = [read_bmp(os.path.join(res, bitmap_name(n, 1)))]
        scaled += [read_png(os.path.join(res, bitmap_name(n, k))) for k in SCALES[1:]]
        w, h = scaled[0][0], scaled[0][1]
        gap = 12
        big_w, big_h = (w * 6 + gap) * len(SCALES) - gap, h * 6
        out = [(40, 40, 40)] * (big_w * big_h)
        for column, (sw, sh, pixels) in enumerate(scaled):
            f = 6 * w // sw
            x0 = column * (w * 6 + gap)
            for y in range(big_h):
                src = pixels[(y // f) * sw:(y // f + 1) * sw]
                out[y * big_w + x0:y * big_w + x0 + w * 6] = [p for p in src for _ in range(f)]
        write(os.path.join(folder, "%d_compare.png" % n),
              png_bytes(big_w, big_h, out, alpha=False))
    sprites = sorted(SPRITES)
    for k in SCALES:
        pictures = [read_bmp(os.path.join(res, bitmap_name(n, k))) if k == 1 else
                    read_png(os.path.join(res, bitmap_name(n, k))) for n in sprites]
        w, h, pixels = sheet(pictures, k)
        write(os.path.join(folder, "sheet_%dx.png" % k), png_bytes(w, h, pixels, alpha=False))
        if k == 1:
            write(os.path.join(folder, "sheet_4x.png"),
                  png_bytes(w * 4, h * 4, enlarged(w, h, pixels, 4)))


def main(argv):
    parser = argparse.ArgumentParser(prog="make_art.py")
    parser.add_argument("--out", metavar="DIR", help="write bitmaps/ and icons/ here, not in res/")
    parser.add_argument("--preview", metavar="DIR", help="also write enlarged previews here")
    parser.add_argument("--jobs", metavar="N", type=int,
                        help="pictures drawn at once (default: one per processor)")
    args = parser.parse_args(argv[1:])
    out = args.out or os.path.join(ROOT, "res")
    draw_all(out, args.jobs)
    if args.preview:
        preview(args.preview, out)


if __name__ == "__main__":
    main(sys.argv)
