#!/usr/bin/env python3
"""Writes the surface textures under content/textures/ from procedural recipes: concrete, bricks,
metal panels, rust, sand, wood, rock, the sky's clouds, and the decals (bullet hole, scorch, splash).
Every surface texture tiles; the renderer builds the mipmaps when it uploads them. The colours stay
near a neutral grey, since the texture modulates the object's own colour (the environment's palette).
A decal is multiplied onto the surface: white leaves it be, alpha is its shape, clear at the border.
Standard library only; run it after a change.

    python3 tools/make_textures.py [--only NAME]
"""
import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import png  # noqa: E402
from scenegen import ROOT  # noqa: E402

OUT = os.path.join(ROOT, "content", "textures")
N = 128  # texels per side; the renderer repeats a texture every few metres


class Noise:
    """Tileable value noise: a lattice of `cells` per side that wraps round, smoothly interpolated."""

    def __init__(self, seed, cells):
        rnd = random.Random(seed)
        self.cells = cells
        self.lattice = [[rnd.random() for _ in range(cells)] for _ in range(cells)]

    def at(self, u, v):
        """u, v in 0..1 (wrapping); a value in 0..1."""
        c = self.cells
        x, y = u * c, v * c
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        g = self.lattice
        a, b = g[y0 % c][x0 % c], g[y0 % c][(x0 + 1) % c]
        d, e = g[(y0 + 1) % c][x0 % c], g[(y0 + 1) % c][(x0 + 1) % c]
        return (a + (b - a) * fx) * (1 - fy) + (d + (e - d) * fx) * fy


class Fbm:
    """Octaves of tileable noise, each twice as fine and half as strong; a value in 0..1."""

    def __init__(self, seed, cells=4, octaves=4):
        self.octaves = [Noise(seed * 31 + k, cells << k) for k in range(octaves)]

    def at(self, u, v):
        total, weight, w = 0.0, 0.0, 1.0
        for o in self.octaves:
            total += o.at(u, v) * w
            weight += w
            w *= 0.5
        return total / weight


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def grey(v, tint=(1.0, 1.0, 1.0)):
    return tuple(int(255 * clamp(v * t)) for t in tint) + (255,)


def concrete():
    grain, stains = Fbm(1, 8, 3), Fbm(2, 2, 3)

    def pixel(x, y):
        u, v = x / N, y / N
        stain = clamp((stains.at(u, v) - 0.55) * 3)
        return grey(0.74 + (grain.at(u, v) - 0.5) * 0.22 - stain * 0.12)
    return pixel


def bricks():
    """Eight courses of four bricks, every other course shifted by half a brick; worn edges."""
    grain, tone = Fbm(3, 16, 2), random.Random(4)
    bw, bh, mortar = N // 4, N // 8, 2
    shade = [[0.62 + tone.random() * 0.22 for _ in range(4)] for _ in range(8)]

    def pixel(x, y):
        row = y // bh
        xs = (x + (bw // 2 if row % 2 else 0)) % N
        col = xs // bw
        ex, ey = min(xs % bw, bw - 1 - xs % bw), min(y % bh, bh - 1 - y % bh)
        g = grain.at(x / N, y / N) - 0.5
        if ex < mortar or ey < mortar:
            return grey(0.9 + g * 0.1)
        wear = 0.08 if min(ex, ey) < mortar + 2 else 0.0
        return grey(shade[row][col] + wear + g * 0.18, (1.06, 0.97, 0.92))
    return pixel


def panels():
    """Metal plates, four to the texture, with dark seams, rivets and bright worn edges."""
    brushed, dirt = Noise(5, 64), Fbm(6, 4, 3)
    p = N // 2

    def pixel(x, y):
        ex, ey = min(x % p, p - 1 - x % p), min(y % p, p - 1 - y % p)
        if ex < 1 or ey < 1:
            return grey(0.35)
        v = 0.72 + (brushed.at(x / N, y / 8 / N) - 0.5) * 0.08 - clamp(dirt.at(x / N, y / N) - 0.5) * 0.3
        if min(ex, ey) < 3:
            v += 0.14
        for rx in (4, p - 5):
            for ry in (4, p - 5):
                if (x % p - rx) ** 2 + (y % p - ry) ** 2 <= 2:
                    v = 0.92
        return grey(v)
    return pixel


def rust():
    """Painted metal gone to rust in patches, with rust running down from them."""
    patches, grain = Fbm(7, 4, 4), Noise(8, 32)
    brown = (1.15, 0.85, 0.65)

    def pixel(x, y):
        u, v = x / N, y / N
        streak = max(patches.at(u, (v - k / 16) % 1) for k in range(0, 4))
        r = clamp((patches.at(u, v) - 0.6) * 5)
        s = clamp((streak - 0.58) * 3) * 0.5
        g = grain.at(u, v) - 0.5
        base = 0.78 + g * 0.06
        t = max(r, s)
        tint = tuple(1 + (b - 1) * t for b in brown)
        return grey(base - t * 0.28 + g * 0.12 * t, tint)
    return pixel


def sand():
    grain, ripple = Noise(9, 64), Fbm(10, 4, 2)

    def pixel(x, y):
        u, v = x / N, y / N
        wave = math.sin(2 * math.pi * (4 * v + 0.6 * ripple.at(u, v)))
        return grey(0.8 + wave * 0.05 + (grain.at(u, v) - 0.5) * 0.18, (1.04, 1.0, 0.94))
    return pixel


def wood():
    """Planks across the texture with running grain and dark gaps."""
    grain, knots, tone = Fbm(11, 2, 3), Fbm(12, 8, 2), random.Random(13)
    ph = N // 6 + 1
    shade = [0.68 + tone.random() * 0.16 for _ in range(8)]

    def pixel(x, y):
        plank = y // ph
        if y % ph < 2:
            return grey(0.3)
        u, v = x / N, y / N
        lines = math.sin(2 * math.pi * (v * 24 + grain.at(u, v) * 3))
        return grey(shade[plank] + lines * 0.05 - clamp(knots.at(u, v) - 0.62) * 0.6, (1.1, 0.95, 0.78))
    return pixel


def rock():
    """Stone with cracks where the noise crosses its middle value."""
    body, cracks = Fbm(14, 4, 4), Fbm(15, 4, 3)

    def pixel(x, y):
        u, v = x / N, y / N
        c = abs(cracks.at(u, v) - 0.5)
        crack = 0.3 if c < 0.012 else 0.0
        return grey(0.7 + (body.at(u, v) - 0.5) * 0.4 - crack)
    return pixel


def clouds():
    """Cloud cover: red is density, which the sky shader thresholds by the environment's coverage."""
    cover = Fbm(16, 4, 5)

    def pixel(x, y):
        d = clamp((cover.at(x / N, y / N) - 0.3) * 2.2)
        return (int(255 * d), int(255 * d), int(255 * d), 255)
    return pixel


D = 64  # texels per side of a decal: they are small on screen


def decal(shape):
    """A decal's pixel from `shape(dx, dy)`, giving (darkness 0..1, cover 0..1) round the centre
    (dx, dy in -1..1); the border row stays clear so the mipmaps never bleed."""
    def pixel(x, y):
        if x in (0, D - 1) or y in (0, D - 1):
            return (255, 255, 255, 0)
        dark, cover = shape((x + 0.5) / D * 2 - 1, (y + 0.5) / D * 2 - 1)
        v = int(255 * clamp(1 - dark))
        return (v, v, v, int(255 * clamp(cover)))
    return pixel


def decal_bullet():
    """A hole: a black core, a torn grey rim, a faint ring of dust round it."""
    rim = Noise(17, 8)

    def shape(dx, dy):
        r = math.hypot(dx, dy)
        a = (math.atan2(dy, dx) / (2 * math.pi)) % 1
        edge = 0.34 + (rim.at(a, 0.5) - 0.5) * 0.18
        if r < 0.16:
            return 0.95, 1
        if r < edge:
            return 0.55 + (edge - r) * 0.8, 1
        return 0.35, clamp((0.9 - r) / (0.9 - edge)) ** 2 * 0.7
    return decal(shape)


def decal_scorch():
    """Soot: a round burn darkest at the centre, its edge broken by fine streaks thrown outwards."""
    soot, rays = Fbm(18, 4, 4), Fbm(19, 12, 3)

    def shape(dx, dy):
        r = math.hypot(dx, dy)
        a = (math.atan2(dy, dx) / (2 * math.pi)) % 1
        patch = soot.at(dx * 0.5 + 0.5, dy * 0.5 + 0.5) - 0.5
        reach = 0.6 + (rays.at(a, 0.5) - 0.5) * 0.45 + patch * 0.2
        cover = clamp((reach - r) / 0.22) * (0.85 + patch * 0.5)
        return 0.5 + clamp(1 - r / 0.55) * 0.45, cover
    return decal(shape)


def decal_splat():
    """A splash: a blob with drops thrown round it; tinted red (blood) or dark (oil) when drawn."""
    blob, drops = Fbm(20, 4, 3), random.Random(21)
    spots = [(drops.uniform(-0.75, 0.75), drops.uniform(-0.75, 0.75), drops.uniform(0.03, 0.09)) for _ in range(14)]

    def shape(dx, dy):
        r = math.hypot(dx, dy)
        reach = 0.45 + (blob.at(dx * 0.5 + 0.5, dy * 0.5 + 0.5) - 0.5) * 0.6
        cover = clamp((reach - r) / 0.08)
        for sx, sy, sr in spots:
            cover = max(cover, clamp((sr - math.hypot(dx - sx, dy - sy)) / 0.02))
        return 0.15 + clamp(1 - r / 0.6) * 0.25, cover
    return decal(shape)


DECALS = {"decal_bullet": decal_bullet, "decal_scorch": decal_scorch, "decal_splat": decal_splat}
RECIPES = {"concrete": concrete, "bricks": bricks, "panels": panels, "rust": rust, "sand": sand, "wood": wood,
           "rock": rock, "clouds": clouds, **DECALS}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", choices=sorted(RECIPES))
    args = ap.parse_args()
    os.makedirs(OUT, exist_ok=True)
    for name, recipe in RECIPES.items():
        if args.only and name != args.only:
            continue
        side = D if name in DECALS else N
        png(os.path.join(OUT, name + ".png"), side, side, recipe())
        print("wrote content/textures/%s.png" % name)


if __name__ == "__main__":
    main()
