#!/usr/bin/env python3
"""Writes the menu pictures under content/pictures/: a background per environment (its sky, fading
to its ground) and the completed-level picture. Standard library only; run it after changing them."""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenegen import ROOT  # noqa: E402
from scenegen.levels import ENVIRONMENTS  # noqa: E402

OUT = os.path.join(ROOT, "content", "pictures")


def png(path, width, height, pixel):
    """`pixel(x, y)` gives (r, g, b, a) in 0..255."""
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(int(255 * (a[i] + (b[i] - a[i]) * t)) for i in range(3)) + (255,)


def environment_background(env):
    top, horizon, ground = env["sky"]
    w, h = 64, 36

    def pixel(x, y):
        t = y / (h - 1)
        if t < 0.6:
            return mix(top, horizon, t / 0.6)
        return mix(env["ground"], ground, (t - 0.6) / 0.4)
    return w, h, pixel


def level_complete():
    """A gold tile with a white tick."""
    n = 64

    def on_tick(x, y):
        # Two thick strokes: (16,34)-(28,46) and (28,46)-(50,20).
        def near(ax, ay, bx, by):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / float(dx * dx + dy * dy)))
            return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= 16
        return near(16, 34, 28, 46) or near(28, 46, 50, 20)

    def pixel(x, y):
        if on_tick(x, y):
            return (255, 255, 255, 255)
        edge = min(x, y, n - 1 - x, n - 1 - y)
        return (200, 150, 30, 255) if edge < 3 else (240, 190, 50, 255)
    return n, n, pixel


def avatar(skin, helmet, visor):
    """A soldier's face: a round head under a helmet with a visor stripe, on a dark tile."""
    n = 64

    def pixel(x, y):
        dx, dy = x - 32, y - 36
        if dx * dx + dy * dy <= 22 * 22:
            if y < 30:
                return helmet + (255,)
            if 34 <= y <= 40 and abs(dx) <= 16:
                return visor + (255,)
            return skin + (255,)
        return (25, 30, 40, 255)
    return n, n, pixel


AVATARS = [((224, 180, 140), (70, 90, 60), (40, 40, 40)), ((150, 105, 70), (120, 40, 35), (230, 190, 60)),
           ((90, 62, 45), (50, 70, 120), (120, 220, 240))]


def damage_edge():
    """White, clear in the middle and rising to opaque at the edges and corners: the image tints it."""
    w, h = 128, 72

    def pixel(x, y):
        # Distance into the edge band, 0 in the clear middle to 1 at the border, the nearer side winning.
        dx = max(0.0, abs((x + 0.5) / w * 2 - 1) - 0.72) / 0.28
        dy = max(0.0, abs((y + 0.5) / h * 2 - 1) - 0.62) / 0.38
        t = min(1.0, (dx * dx + dy * dy) ** 0.5)
        return 255, 255, 255, int(255 * t * t)
    return w, h, pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {"environment_%d" % (i + 1): environment_background(env) for i, env in enumerate(ENVIRONMENTS)}
    pictures["level_complete"] = level_complete()
    pictures["damage_edge"] = damage_edge()
    for i, colours in enumerate(AVATARS):
        pictures["avatar_%d" % (i + 1)] = avatar(*colours)
    for name, (w, h, pixel) in pictures.items():
        png(os.path.join(OUT, name + ".png"), w, h, pixel)
        print("wrote content/pictures/%s.png" % name)


if __name__ == "__main__":
    main()
