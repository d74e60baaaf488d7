"""The ground, walls, yards and obstacles of a play scene, checked against the level rules."""
import math

from .blocks import clip, comp, obj, solid
from .layers import FIGHTER_LAYER, PLAYER_LAYER, PROPS_LAYER
from .levels import ALWAYS_ACTIVE_ENEMIES, AHEAD, FAR, MARGIN, MATERIALS, YARD


def dist_to_rect(x, z, r):
    x0, z0, x1, z1 = r
    dx = max(x0 - x, 0, x - x1)
    dz = max(z0 - z, 0, z - z1)
    return math.hypot(dx, dz)


def check_layout(env):
    r = env["compound"]
    spawns = env["spawns"]
    assert len(spawns) >= ALWAYS_ACTIVE_ENEMIES + 2, env["scene"] + ": too few spawn points for the first wave"
    drawable = spawns[1:-1]  # the draws never name point 0 or the last one
    far = [s for s in drawable if dist_to_rect(s[1], s[2], r) > FAR]
    assert len(far) >= 2, env["scene"] + ": needs two drawable spawn points beyond reach of the player"
    # The player may walk out to the yards too; wherever the player stands, one of two points more
    # than twice FAR apart is still farther than FAR, so a replacement always has somewhere to go.
    assert any(math.hypot(a[1] - b[1], a[2] - b[2]) > 2 * FAR for a in far for b in far), \
        env["scene"] + ": needs two drawable far spawn points more than %g apart" % (2 * FAR)
    for kind, x, z in spawns:
        inside = dist_to_rect(x, z, r) == 0
        assert inside == (kind == "in"), "%s: spawn point (%g, %g) is marked %s" % (env["scene"], x, z, kind)
        if kind == "far":
            assert dist_to_rect(x, z, r) > FAR + 1, "%s: far spawn (%g, %g) too close" % (env["scene"], x, z)
    for x, z, _ in env["starts"]:
        assert dist_to_rect(x, z, r) == 0, env["scene"] + ": a player start lies outside the compound"
    for x, z, yaw in [] if env.get("spawns_all_round") else env["starts"][:-1]:  # the last is never drawn
        for _, sx, sz in spawns:
            off = abs((math.degrees(math.atan2(sx - x, sz - z)) - yaw + 180) % 360 - 180)
            assert off <= AHEAD, "%s: spawn (%g, %g) lies %.0f degrees off the view from start (%g, %g)" % (
                env["scene"], sx, sz, off, x, z)


def bounds(env):
    """The whole walkable ground: the compound and every yard, with room to walk round the yards. It
    reaches as far out on every side as the farthest yard does, so the ground behind the starts,
    where no spawn point lies, is as wide as the rest."""
    x0, z0, x1, z1 = env["compound"]
    reach = 0
    for kind, x, z in env["spawns"]:
        if kind == "far":
            reach = max(reach, x0 - (x - YARD), (x + YARD) - x1, z0 - (z - YARD), (z + YARD) - z1)
    return x0 - reach - MARGIN, z0 - reach - MARGIN, x1 + reach + MARGIN, z1 + reach + MARGIN


def materials(env):
    return dict(MATERIALS, **env.get("materials", {}))


def baked_light(env):
    """The static world's light map, written by tools/bake_light over the whole ground."""
    gx0, gz0, gx1, gz1 = bounds(env)
    return comp("BakedLight", map="light_" + env["scene"], areaMin=[gx0, gz0], areaMax=[gx1, gz1])


def arena(env, n):
    mat = materials(env)
    x0, z0, x1, z1 = env["compound"]
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    w, d = x1 - x0, z1 - z0
    wall_h, gate = 4.0, 5.0
    # One floor under the compound and the yards, so the navigation mesh joins them through the
    # gates: fighters walk in from the yards, and the player may walk out to meet them.
    gx0, gz0, gx1, gz1 = bounds(env)
    children = [obj("Ground", [comp("MeshRenderer", shape="plane", color=env["ground"], material=mat["ground"]),
                               comp("BoxCollider", size=[10, 0.1, 10], center=[0, -0.05, 0])],
                    position=((gx0 + gx1) / 2, 0, (gz0 + gz1) / 2), scale=((gx1 - gx0) / 10, 1, (gz1 - gz0) / 10))]

    # The compound's four walls, each open in the middle.
    walls = []
    for side, (ax, az, length, along_x) in {
        "North": (cx, z1, w, True), "South": (cx, z0, w, True),
        "East": (x1, cz, d, False), "West": (x0, cz, d, False),
    }.items():
        seg = (length - gate) / 2
        for k, sign in (("A", -1), ("B", 1)):
            off = sign * (gate + seg) / 2
            px, pz = (ax + off, az) if along_x else (ax, az + off)
            size = (seg, wall_h, 1) if along_x else (1, wall_h, seg)
            walls.append(solid("Wall %s %s" % (side, k), "box", env["wall"], (px, wall_h / 2, pz), size,
                               material=mat["wall"]))
    children.append(obj("Walls", children=walls))

    # The outer wall round the whole ground: nobody leaves the level.
    gw, gd = gx1 - gx0, gz1 - gz0
    outer = [solid("Outer North", "box", env["wall"], ((gx0 + gx1) / 2, wall_h / 2, gz1), (gw + 1, wall_h, 1), material=mat["wall"]),
             solid("Outer South", "box", env["wall"], ((gx0 + gx1) / 2, wall_h / 2, gz0), (gw + 1, wall_h, 1), material=mat["wall"]),
             solid("Outer East", "box", env["wall"], (gx1, wall_h / 2, (gz0 + gz1) / 2), (1, wall_h, gd + 1), material=mat["wall"]),
             solid("Outer West", "box", env["wall"], (gx0, wall_h / 2, (gz0 + gz1) / 2), (1, wall_h, gd + 1), material=mat["wall"])]
    children.append(obj("OuterWalls", children=outer))

    # The yards behind the gates, where the far spawn points stand: marked on the floor only.
    yards = []
    for i, (kind, x, z) in enumerate(env["spawns"]):
        if kind != "far":
            continue
        yard = [round(c * 0.82, 3) for c in env["ground"][:3]] + [1]
        yards.append(obj("Yard %d" % i, [comp("MeshRenderer", shape="plane", color=yard, material=mat["ground"])],
                         position=(x, 0.01, z), scale=(2 * YARD / 10, 1, 2 * YARD / 10)))
    children.append(obj("Yards", children=yards))

    shapes = {"crate": "crate", "barrel": "barrel", "container": "box", "pillar": "cylinder", "ruin": "box",
              "rock": "sphere"}
    obstacles = []
    for i, (kind, x, z, sx, sy, sz, yaw) in enumerate(env["obstacles"]):
        color = env["accent"] if kind in ("container", "crate", "barrel") else env["wall"]
        size = (sx, sy / 2, sz) if kind == "pillar" else (sx, sy, sz)
        y = sy / 2 if kind not in ("crate", "barrel") else 0
        if kind == "barrel":
            obstacles.extend(explosive_barrel("Barrel %d" % i, (x, z), (sx, sy, sz), mat["barrel"]))
        elif kind == "crate":  # models stand on their origin
            obstacles.append(obj("%s %d" % (kind.capitalize(), i),
                                 [comp("MeshRenderer", shape=shapes[kind], color=color, material=mat[kind]),
                                  comp("BoxCollider", size=[1, 1, 1], center=[0, 0.5, 0])],
                                 position=(x, 0, z), rotation=(0, yaw, 0), scale=(sx, sy, sz)))
        else:
            obstacles.append(solid("%s %d" % (kind.capitalize(), i), shapes[kind], color, (x, y, z), size, yaw,
                                   material=mat[kind]))
    children.append(obj("Obstacles", children=obstacles))
    children.append(display_stand(env))
    return obj("Arena", [baked_light(env)], children=children)


BARREL_RED = [0.7, 0.12, 0.08, 1]
BLAST_MASK = (1 << PROPS_LAYER) | (1 << PLAYER_LAYER) | (1 << FIGHTER_LAYER)


def barrel_mesh(sides=8, radius=0.45):
    """A closed prism standing on its origin, one unit high: the barrel's own collision shape."""
    verts, tris = [], []
    for y in (0, 1):
        for k in range(sides):
            a = 2 * math.pi * k / sides
            verts.append([round(radius * math.cos(a), 4), y, round(radius * math.sin(a), 4)])
    for k in range(sides):
        n = (k + 1) % sides
        tris += [k, n, sides + k, n, sides + n, sides + k]
    for k in range(1, sides - 1):
        tris += [0, k + 1, k, sides, sides + k, sides + k + 1]
    return verts, tris


def explosive_barrel(name, at, scale, material):
    """A red barrel the player's shots blow up, and the burnt one left in its place."""
    x, z = at
    verts, tris = barrel_mesh()
    path = "/Arena/Obstacles/"
    live = obj(name, [
        comp("MeshRenderer", shape="barrel", color=BARREL_RED, material=material),
        comp("MeshCollider", vertices=verts, triangles=tris),
        comp("AudioSource", clip=clip("explosion"), spatialBlend=1),
        comp("ExplosiveObjectEdited", blastMask=BLAST_MASK, obstructionMask=BLAST_MASK,
             burnObject=path + name + " Burnt"),
    ], position=(x, 0, z), scale=scale, layer=PROPS_LAYER)
    burnt = obj(name + " Burnt", [comp("MeshRenderer", shape="barrel", color=[0.12, 0.1, 0.09, 1]),
                                  comp("BoxCollider", size=[0.9, 1, 0.9], center=[0, 0.5, 0])],
                active=False, position=(x, 0, z), scale=(scale[0], scale[1] * 0.8, scale[2]),
                layer=PROPS_LAYER)
    return [live, burnt]


def display_stand(env):
    """A gun on a stand near the first start that fires short bursts by itself, for show."""
    x, z = env["stand"]
    flame = obj("Flame", [comp("ParticleSystem", preset="muzzle", playOnAwake=False)], position=(0, 0.08, 0.9))
    gun = obj("DisplayGun", [comp("MeshRenderer", shape="gun", color=[0.2, 0.2, 0.22, 1]),
                             comp("Animator", defaultState="Idle"),
                             comp("GunsShootanimation", flame="/Arena/Stand/DisplayGun/Flame")],
              [flame], position=(0, 0.65, 0), scale=(0.8, 0.8, 0.8))
    return obj("Stand", [comp("MeshRenderer", shape="box", color=env["accent"]), comp("BoxCollider")],
               [gun], position=(x, 0.5, z), rotation=(0, 90, 0))
