#!/usr/bin/env python3
"""Draws the editor's 100 x 100 logo into resources/logo.png, with the standard library only.

A round dish of warm paper holding the bands of a pattern that spreads out from one seed, and a
sprout growing from that seed. The shapes are measured as signed distances and sampled 4 x 4 times
per pixel, which gives their edges antialiasing. The bands and the sprout are kept wide so that the
logo still reads at 32 x 32, the size the header draws it at.

Usage: scripts/make-logo.py [output.png]
"""

import math
import pathlib
import struct
import sys
import zlib

SIZE = 100
SUPERSAMPLING = 4

# The editor's palette, as (r, g, b).
PAPER = (0xF3, 0xE9, 0xD6)
BROWN = (0x6B, 0x52, 0x40)
RED = (0xA1, 0x48, 0x48)
AMBER = (0xD4, 0xA0, 0x4B)
SAGE = (0x7C, 0x8A, 0x5A)
TEAL = (0x4E, 0x8E, 0x7E)
SAGE_DARK = tuple(int(c / 1.25) for c in SAGE)

CENTRE = (50.0, 50.0)
DISH_RADIUS = 47.0
RIM_WIDTH = 5.0
SEED = (50.0, 80.0)
HALO = 2.5


def length(x, y):
    return math.hypot(x, y)


def disc(p, centre, radius):
    """Signed distance to a disc: negative inside."""
    return length(p[0] - centre[0], p[1] - centre[1]) - radius


def ellipse(p, centre, rx, ry):
    """An approximate signed distance to an axis-aligned ellipse, good enough near its edge."""
    dx, dy = (p[0] - centre[0]) / rx, (p[1] - centre[1]) / ry
    return (length(dx, dy) - 1.0) * min(rx, ry)


def wavy_band(p, centre, radius, width, ripple):
    """A ring of `width` around a circle of `radius` whose edge undulates by `ripple`."""
    angle = math.atan2(p[1] - centre[1], p[0] - centre[0])
    wobble = ripple * math.sin(7.0 * angle + radius / 9.0)
    return abs(disc(p, centre, radius + wobble)) - width / 2


def leaf(p, base, tip, bulge):
    """The lens between two arcs through `base` and `tip`, `bulge` wide on each side of the chord."""
    half = length(tip[0] - base[0], tip[1] - base[1]) / 2
    radius = (half * half + bulge * bulge) / (2 * bulge)
    mid = ((base[0] + tip[0]) / 2, (base[1] + tip[1]) / 2)
    nx, ny = -(tip[1] - base[1]) / (2 * half), (tip[0] - base[0]) / (2 * half)
    offset = radius - bulge
    left = disc(p, (mid[0] + nx * offset, mid[1] + ny * offset), radius)
    right = disc(p, (mid[0] - nx * offset, mid[1] - ny * offset), radius)
    return max(left, right)


def quadratic_points(start, control, end, steps=48):
    return [((1 - t) ** 2 * start[0] + 2 * (1 - t) * t * control[0] + t * t * end[0],
             (1 - t) ** 2 * start[1] + 2 * (1 - t) * t * control[1] + t * t * end[1])
            for t in (i / steps for i in range(steps + 1))]


def segment_distance(p, a, b):
    abx, aby = b[0] - a[0], b[1] - a[1]
    t = ((p[0] - a[0]) * abx + (p[1] - a[1]) * aby) / (abx * abx + aby * aby)
    t = max(0.0, min(1.0, t))
    return length(p[0] - a[0] - t * abx, p[1] - a[1] - t * aby)


def stroke(p, points, width):
    return min(segment_distance(p, a, b) for a, b in zip(points, points[1:])) - width / 2


STEM = quadratic_points(SEED, (42.0, 58.0), (52.0, 40.0))
LEFT_LEAF = ((48.0, 58.0), (20.0, 38.0), 8.5)
RIGHT_LEAF = ((51.0, 44.0), (80.0, 22.0), 9.5)
# Bands of the pattern spreading from the seed, alternating teal and amber, outermost first.
BANDS = ((64.0, 8.0, TEAL), (46.0, 7.0, AMBER), (29.0, 6.0, TEAL))


def layers():
    """(signed distance, colour) pairs, painted in order, each over the ones before it."""
    inside_dish = lambda p: disc(p, CENTRE, DISH_RADIUS - RIM_WIDTH)
    clipped = lambda shape: (lambda p: max(shape(p), inside_dish(p)))

    yield (lambda p: disc(p, CENTRE, DISH_RADIUS)), BROWN
    yield inside_dish, PAPER
    for radius, width, colour in BANDS:
        yield clipped(lambda p, r=radius, w=width: wavy_band(p, SEED, r, w, 2.0)), colour
    # A margin of paper around the sprout keeps it apart from the bands when the logo is small.
    sprout = ((lambda p: stroke(p, STEM, 6.0), SAGE_DARK),
              (lambda p: leaf(p, *LEFT_LEAF), SAGE),
              (lambda p: leaf(p, *RIGHT_LEAF), SAGE),
              (lambda p: ellipse(p, SEED, 9.0, 6.0), RED))
    for shape, _ in sprout:
        yield clipped(lambda p, s=shape: s(p) - HALO), PAPER
    yield from sprout


def pixel(x, y, shapes):
    """Averages the supersamples of one pixel into straight (not premultiplied) RGBA."""
    red = green = blue = alpha = 0.0
    for sy in range(SUPERSAMPLING):
        for sx in range(SUPERSAMPLING):
            p = (x + (sx + 0.5) / SUPERSAMPLING, y + (sy + 0.5) / SUPERSAMPLING)
            topmost = None
            for shape, colour in shapes:
                if shape(p) <= 0:
                    topmost = colour
            if topmost is not None:
                red, green, blue, alpha = red + topmost[0], green + topmost[1], blue + topmost[2], alpha + 1
    if alpha == 0:
        return (0, 0, 0, 0)
    samples = SUPERSAMPLING * SUPERSAMPLING
    return (round(red / alpha), round(green / alpha), round(blue / alpha), round(255 * alpha / samples))


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(channel for px in row for channel in px) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    default = pathlib.Path(__file__).resolve().parent.parent / "resources" / "logo.png"
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
    shapes = list(layers())
    rows = [[pixel(x, y, shapes) for x in range(SIZE)] for y in range(SIZE)]
    output.write_bytes(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
