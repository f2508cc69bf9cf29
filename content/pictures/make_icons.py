#!/usr/bin/env python3
"""Draws the app's interface icons as PNG files (no dependencies beyond the standard library).

Each icon is a set of shapes evaluated per pixel with 4x4 supersampling for smooth edges.
Run from anywhere: python3 content/pictures/make_icons.py. Licence of the output: CC0.
"""
import math
import os
import struct
import zlib

SIZE = 128
HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ui")


def write_png(path, width, height, rgba_rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(shapes, size=SIZE):
    """shapes: list of (inside(x, y) -> bool, (r, g, b, a)) drawn in order, x and y in 0..1."""
    rows = []
    n = 4
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / size
                    y = (py + (sy + 0.5) / n) / size
                    col = (0, 0, 0, 0)
                    for inside, c in shapes:
                        if inside(x, y):
                            col = c
                    a = col[3] / 255.0
                    acc[0] += col[0] * a
                    acc[1] += col[1] * a
                    acc[2] += col[2] * a
                    acc[3] += a
            alpha = acc[3] / (n * n)
            if alpha > 0:
                row += [round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(alpha * 255)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1, a0=-math.pi, a1=math.pi):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        ang = math.atan2(y - cy, x - cx)
        return r0 <= d <= r1 and a0 <= ang <= a1
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def bar(x0, y0, x1, y1, w):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= w / 2
    return inside


INK = (38, 70, 83, 255)       # deep teal
GREEN = (42, 157, 143, 255)
WHITE = (255, 255, 255, 255)
RED = (231, 111, 81, 255)

speaker = [
    (polygon([(0.14, 0.38), (0.30, 0.38), (0.52, 0.18), (0.52, 0.82), (0.30, 0.62), (0.14, 0.62)]), INK),
]
icons = {
    "sound_on": speaker + [
        (ring(0.52, 0.5, 0.14, 0.2, -0.9, 0.9), INK),
        (ring(0.52, 0.5, 0.27, 0.33, -0.9, 0.9), INK),
    ],
    "sound_off": speaker + [
        (bar(0.64, 0.36, 0.88, 0.64, 0.07), RED),
        (bar(0.64, 0.64, 0.88, 0.36, 0.07), RED),
    ],
    "check": [
        (circle(0.5, 0.5, 0.46), GREEN),
        (bar(0.28, 0.52, 0.44, 0.68, 0.1), WHITE),
        (bar(0.44, 0.68, 0.74, 0.34, 0.1), WHITE),
    ],
    # Drawn white so that an image's colour tints them to any colour.
    "gear": [
        (lambda x, y: math.hypot(x - 0.5, y - 0.5) <= 0.3 + 0.08 * (math.cos(8 * math.atan2(y - 0.5, x - 0.5)) > 0), WHITE),
        (circle(0.5, 0.5, 0.13), (0, 0, 0, 0)),
    ],
    "back": [
        (bar(0.62, 0.2, 0.32, 0.5, 0.11), WHITE),
        (bar(0.32, 0.5, 0.62, 0.8, 0.11), WHITE),
    ],
    "next": [
        (bar(0.38, 0.2, 0.68, 0.5, 0.11), WHITE),
        (bar(0.68, 0.5, 0.38, 0.8, 0.11), WHITE),
    ],
    "disc": [
        (circle(0.5, 0.5, 0.48), WHITE),
    ],
    "leaf": [
        (lambda x, y: circle(0.28, 0.72, 0.62)(x, y) and circle(0.72, 0.28, 0.62)(x, y), WHITE),
        (bar(0.26, 0.74, 0.7, 0.3, 0.05), (0, 0, 0, 0)),
    ],
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, shapes in icons.items():
        write_png(os.path.join(HERE, name + ".png"), SIZE, SIZE, render(shapes))
        print("wrote", name + ".png")
