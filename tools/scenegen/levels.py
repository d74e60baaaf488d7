"""The level numbers shared by every environment, and the four arenas described once each."""

# ---- the level numbers shared by every environment ---------------------------------------------

# Kills that win level index i (also the cap on enemies spawned in it).
KILL_TARGETS = [5, 6, 8, 10, 12, 14, 16, 18, 20, 24]
ALWAYS_ACTIVE_ENEMIES = 3

# How hard the fighters of level index i fight (FighterTuning on the level object): their sight
# range, the pause between seeing the player and the first attack, how much longer than their
# templates say they wait between two attacks (one scale for those that shoot, which is classic
# mode, one for those that claw, which is zombie mode), and how many hunt the player at once (the
# others wait where they stand until they see the player).
# Level 1 is a gentle start: one hunter, short sight, a long pause and slow attacks. Hunters held
# to one: a second one at once is a cliff, not a step. The numbers are set from the autoplay
# report (docs/balance), where the win rates fall level by level:
# - The gun a player has by then moves the curve as much as the fighters do. With the SMG
#   (indices 3 to 5) a player must let fighters come within about 28 m to hit them, where they
#   see the player too: those levels keep a sight of 28 m and slow attacks. The rifle (from index
#   6) hits from twice as far, so its levels answer with quick reactions and quick attacks.
# - Sight stops growing at 28 m: zombies that see the player from farther come one by one into
#   the rifle's reach, which eases a level instead of hardening it.
# - The fixed damage tiers double the fighters' blows at level indices 4 and 8. Within a tier the
#   attacks never come slower from one level to the next. At a tier step they may: one burst at
#   four times the base damage takes most of a player's health before a medkit can answer it, so
#   index 8 needs attacks about five times slower than index 7 to be a step below it and not a
#   cliff (in the report, the same attack rate per damage lost half the wins at index 8).
DIFFICULTY = [
    dict(sightRange=20, reactionTime=2.5, attackIntervalScale=6.0, meleeIntervalScale=1.67, huntersAtOnce=1),
    dict(sightRange=22, reactionTime=2.2, attackIntervalScale=5.0, meleeIntervalScale=1.6, huntersAtOnce=1),
    dict(sightRange=24, reactionTime=2.0, attackIntervalScale=4.5, meleeIntervalScale=1.56, huntersAtOnce=1),
    dict(sightRange=26, reactionTime=1.9, attackIntervalScale=4.3, meleeIntervalScale=1.5, huntersAtOnce=1),
    dict(sightRange=28, reactionTime=1.8, attackIntervalScale=7.5, meleeIntervalScale=4.0, huntersAtOnce=1),
    dict(sightRange=28, reactionTime=1.8, attackIntervalScale=7.5, meleeIntervalScale=4.0, huntersAtOnce=1),
    dict(sightRange=28, reactionTime=1.2, attackIntervalScale=4.2, meleeIntervalScale=0.95, huntersAtOnce=1),
    dict(sightRange=28, reactionTime=1.1, attackIntervalScale=4.1, meleeIntervalScale=0.8, huntersAtOnce=1),
    dict(sightRange=28, reactionTime=1.0, attackIntervalScale=20, meleeIntervalScale=1.9, huntersAtOnce=1),
    dict(sightRange=28, reactionTime=0.9, attackIntervalScale=20, meleeIntervalScale=1.8, huntersAtOnce=1),
]


def damage_tier(index):
    """How many times its base damage a fighter's blow deals at a level index (a rule of the game)."""
    return 1 if index <= 3 else 2 if index <= 7 else 4


# Harder from each level to the next: fighters see no less far, react no later, and within a
# damage tier attack no slower.
for i in range(1, len(DIFFICULTY)):
    a, b = DIFFICULTY[i - 1], DIFFICULTY[i]
    assert b["sightRange"] >= a["sightRange"] and b["reactionTime"] <= a["reactionTime"], "level index %d" % i
    if damage_tier(i) == damage_tier(i - 1):
        for key in ("attackIntervalScale", "meleeIntervalScale"):
            assert b[key] <= a[key], "level index %d: %s eases the curve within a damage tier" % (i, key)
assert len(DIFFICULTY) == len(KILL_TARGETS)
FAR = 30.0  # replacements spawn only farther than this from the player
AHEAD = 80.0  # degrees: every spawn point lies at most this far off the view from each start

ROBOTS = ["robot_scout", "robot_trooper", "robot_heavy"]      # kinds 0 and 1 are the light ones
ZOMBIES = ["zombie_walker", "zombie_runner", "zombie_brute"]  # same numbers in zombie mode
YARD = 7.0     # half-width of the yard round each far spawn point
MARGIN = 6.0   # walkable ground between the outermost yard and the outer wall

# What every surface is made of unless an environment says otherwise (the textures of
# tools/make_textures.py); each environment's "materials" overrides a few of them.
MATERIALS = {"ground": "concrete", "wall": "concrete", "crate": "wood", "barrel": "rust", "container": "panels",
             "pillar": "concrete", "ruin": "bricks", "rock": "rock"}

# ---- the four arenas -----------------------------------------------------------------------------
# compound: the walled area the player stands in, (x0, z0, x1, z1). The player starts at one end
# facing the other, and every spawn point lies ahead of every start the level draws from, so no
# fighter comes from behind at the start. Spawn points marked "far" sit in
# yards outside it, more than FAR units from every point of it, so a replacement always has
# somewhere to go whatever the player does. Obstacles are (kind, x, z, sx, sy, sz, yaw).

ENVIRONMENTS = [
    {
        "scene": "GamePlay", "title": "Depot Yard",
        "materials": {"wall": "bricks", "container": "rust"}, "clouds": [1, 1, 1, 0.45],
        "ground": [0.42, 0.45, 0.36, 1], "wall": [0.55, 0.52, 0.47, 1], "accent": [0.72, 0.55, 0.25, 1],
        "sun": [50, -30, 0], "sky": ([0.36, 0.58, 0.86, 1], [0.78, 0.84, 0.9, 1], [0.4, 0.42, 0.38, 1]),
        "compound": (-28, -28, 28, 28),
        "starts": [(0, -20, 0), (-12, -18, 20), (12, -18, -20), (0, 20, 180)],
        # Every spawn point in the far half and every yard north: fighters from side yards came in
        # through the side gates, beside the starts and within sight of them.
        "spawns": [("in", -20, 20), ("far", 40, 62), ("in", 20, 20), ("far", -40, 62), ("in", -22, 16),
                   ("far", 0, 62), ("in", 22, 16), ("in", 0, 24)],
        "obstacles": [("crate", -8, -6, 2, 2, 2, 15), ("crate", -6, -8, 2, 2, 2, 0), ("crate", 9, 5, 2, 2, 2, 40),
                      ("container", 0, 8, 6, 2.6, 2.4, 90), ("container", -16, 4, 6, 2.6, 2.4, 0),
                      ("barrel", 15, -10, 1, 1.2, 1, 0), ("barrel", 16, -8.5, 1, 1.2, 1, 0),
                      ("crate", 18, 14, 2, 2, 2, 25), ("container", 14, -2, 6, 2.6, 2.4, 0)],
        "stand": (4, -24),
        "weapons": [(6, -14, 2), (-20, -10, 4)],
        "grenades": [(-22, 0), (22, 6)], "medkits": [(0, -4), (-10, 22)],
    },
    {
        "scene": "GamePlay2", "title": "Assembly Hall",
        "materials": {"wall": "panels"}, "clouds": [0.72, 0.74, 0.78, 0.75],
        "ground": [0.3, 0.31, 0.33, 1], "wall": [0.45, 0.47, 0.5, 1], "accent": [0.85, 0.62, 0.1, 1],
        "sun": [60, 20, 0], "sky": ([0.25, 0.33, 0.45, 1], [0.6, 0.62, 0.66, 1], [0.25, 0.25, 0.25, 1]),
        "compound": (-35, -20, 35, 20),
        "starts": [(-30, 0, 90), (-30, -10, 80), (-30, 10, 100), (30, 0, -90)],
        "spawns": [("in", 25, 0), ("far", 70, 0), ("in", 25, 12), ("far", 0, 55), ("in", 10, -12),
                   ("far", 0, -55), ("in", 25, -12), ("in", 10, 12)],
        "obstacles": [("pillar", x, z, 1.5, 6, 1.5, 0) for x in (-20, -7, 7, 20) for z in (-8, 8)]
        + [("container", -14, 0, 8, 2.6, 2.4, 0), ("container", 14, 0, 8, 2.6, 2.4, 0),
           ("crate", 0, 9, 2, 2, 2, 10), ("crate", 0, -9, 2, 2, 2, 35), ("barrel", -30, 15, 1, 1.2, 1, 0)],
        "stand": (-31, -4),
        "weapons": [(-20, -16, 2), (20, 16, 6)],
        "grenades": [(-30, -15), (30, 15)], "medkits": [(0, 0.5), (30, -15)],
    },
    {
        "scene": "GamePlay3", "title": "Old Town Ruins",
        "materials": {"ground": "sand", "wall": "bricks", "pillar": "rock"}, "clouds": [1, 0.86, 0.76, 0.4],
        "ground": [0.52, 0.46, 0.36, 1], "wall": [0.62, 0.56, 0.46, 1], "accent": [0.4, 0.33, 0.26, 1],
        "sun": [35, 120, 0], "sky": ([0.55, 0.5, 0.62, 1], [0.9, 0.75, 0.6, 1], [0.45, 0.4, 0.34, 1]),
        "compound": (-32, -32, 32, 32),
        "starts": [(-24, -24, 45), (-10, -26, 30), (-26, -10, 60), (24, 24, -135)],
        # The inner spawn points 37 to 54 m from the starts, as in the other yards: from farther
        # the rifle picked fighters off long before they came near, and its levels played easier
        # than the SMG's.
        "spawns": [("in", 0, 16), ("far", 70, 0), ("in", 16, 0), ("far", 0, 70), ("in", 14, 14),
                   ("far", 60, 60), ("in", 16, 8)],
        "obstacles": [("ruin", -10, -10, 8, 3, 1, 0), ("ruin", -14, -6, 1, 2.5, 7, 0), ("ruin", 10, 10, 8, 3.5, 1, 0),
                      ("ruin", 14, 6, 1, 2, 7, 0), ("ruin", 12, -14, 6, 1.5, 1, 30), ("ruin", -12, 14, 6, 2, 1, -30),
                      ("pillar", 0, 0, 2, 5, 2, 0), ("crate", 5, -3, 2, 2, 2, 20), ("barrel", -4, 4, 1, 1.2, 1, 0)],
        "stand": (-28, -20),
        "weapons": [(-18, -26, 2), (18, 26, 4)],
        "grenades": [(0, 12), (0, -12)], "medkits": [(-20, 20), (20, -20)],
    },
    {
        "scene": "GamePlay4", "title": "Red Canyon",
        "materials": {"ground": "sand", "wall": "rock", "container": "rust"}, "clouds": [1, 0.97, 0.92, 0.25],
        "ground": [0.6, 0.38, 0.26, 1], "wall": [0.5, 0.3, 0.22, 1], "accent": [0.35, 0.42, 0.28, 1],
        "sun": [45, -70, 0], "sky": ([0.48, 0.66, 0.9, 1], [0.95, 0.8, 0.62, 1], [0.5, 0.35, 0.25, 1]),
        "compound": (-12, -50, 12, 50),
        "starts": [(0, -44, 0), (-6, -42, 0), (6, -42, 0), (0, 44, 180)],
        # The inner spawn points in the near half of the canyon, for the same reason as in the ruins.
        "spawns": [("in", 6, 24), ("far", 48, 0), ("in", -7, 14), ("far", 0, 85), ("in", 0, -8),
                   ("far", -48, 0), ("in", 6, 2), ("in", -6, 20)],
        "obstacles": [("rock", -5, -30, 4, 3, 5, 20), ("rock", 5, -12, 5, 2.5, 4, -15), ("rock", -4, 8, 4, 4, 4, 40),
                      ("rock", 6, 28, 3, 2, 6, 0), ("rock", -7, 38, 3, 3, 3, 10), ("crate", 2, -2, 2, 2, 2, 30),
                      ("barrel", -8, -18, 1, 1.2, 1, 0), ("barrel", 8, 14, 1, 1.2, 1, 0)],
        "stand": (4, -47),
        "weapons": [(-6, -36, 2), (4, 18, 7)],
        "grenades": [(8, -36), (-8, 30)], "medkits": [(0, -24), (0, 34)],
    },
]
