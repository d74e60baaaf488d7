"""Effect templates: what shots, blasts, pickups and deaths leave behind."""
from .blocks import clip, comp, obj
from .layers import PROPS_LAYER


def lifetime(seconds):
    """Removes the effect after `seconds` (a floating number's self-removal, with no lift or jitter)."""
    return comp("FloatingText", destroyTime=seconds, Offset=[0, 0, 0], RandomizeIntensity=[0, 0, 0])


def particles(name, preset, seconds, extra=(), children=(), **fields):
    return {"template": name, "object": obj(name, [comp("ParticleSystem", preset=preset, **fields),
                                                    lifetime(seconds)] + list(extra), list(children))}


# Where the pieces of a broken fighter start, about its body, and their sizes.
PIECES = [((0, 1.3, 0), (0.45, 0.35, 0.3)), ((0.3, 0.9, 0.1), (0.15, 0.45, 0.15)),
          ((-0.3, 0.9, -0.1), (0.15, 0.45, 0.15)), ((0.15, 0.4, 0), (0.18, 0.5, 0.18)),
          ((-0.15, 0.4, 0.1), (0.18, 0.5, 0.18)), ((0, 1.75, 0.05), (0.28, 0.28, 0.28))]


def debris(name, color, size):
    """Pieces of a fighter's body that fall and tumble on the props layer, thrown apart as they appear
    and gone a few seconds later."""
    pieces = [obj("Piece %d" % (i + 1), [comp("MeshRenderer", shape="box", color=color),
                                         comp("BoxCollider"), comp("Rigidbody", mass=2)],
                  position=[v * size for v in at], scale=[v * size for v in scale], layer=PROPS_LAYER)
              for i, (at, scale) in enumerate(PIECES)]
    return {"template": name, "object": obj(name, [
        comp("ThrownPieces", speed=2.5 * size, lift=3, spin=8, lifetime=3)], pieces, layer=PROPS_LAYER)}


def effect_templates():
    pickup_effect = {"template": "pickup_effect", "object": obj("pickup_effect", [
        comp("ParticleSystem", preset="sparks", playOnAwake=True, duration=0.6),
        # Gone once the sparks are over.
        comp("TimedCalls", delay=1.0, runOnStart=True, activateTargets=False, targets=["/pickup_effect"]),
    ])}
    grenade = {"template": "grenade", "object": obj("grenade", [
        comp("MeshRenderer", shape="sphere", color=[0.25, 0.35, 0.2, 1]),
        comp("SphereCollider", radius=0.5),
        comp("Rigidbody", mass=0.4),
    ], scale=(0.2, 0.2, 0.2))}
    out = [pickup_effect, grenade]
    # What the player's shots and blasts show.
    # A thin glowing streak, long along its flight.
    out.append({"template": "tracer", "object": obj("tracer", [
        comp("MeshRenderer", shape="box", color=[1, 0.92, 0.6, 1], emission=[1, 0.85, 0.4, 1]),
        comp("TracerRound")], scale=(0.012, 0.012, 2.4))})
    out.append(particles("flesh_hit", "blood", 1.0))
    # Sparks off metal; a puff of dust off stone, with splinters off wood.
    out.append(particles("surface_hit", "sparks", 1.0))
    out.append(particles("stone_hit", "dust", 1.0))
    out.append(particles("wood_hit", "dust", 1.0, children=[
        obj("Splinters", [comp("ParticleSystem", preset="splinters")])]))
    out.append(particles("explosion", "explosion", 3.0, extra=[
        comp("Light", type="point", color=[1, 0.6, 0.2, 1], intensity=4, range=12)]))
    # What a hit leaves: its number rises while it lives, so the numbers of quick hits never pile up.
    out.append({"template": "floating_number", "object": obj("floating_number", [
        comp("TextMesh", text="0", color=[1, 0.9, 0.2, 1], characterSize=0.08, fontSize=48),
        comp("FloatingText", destroyTime=0.8, Offset=[0, 2, 0], RandomizeIntensity=[0.5, 0, 0]),
        comp("RisingText", speed=1.5)])})
    # What a death leaves: the body breaks apart, its pieces thrown off.
    for model, color in (("robot", [0.3, 0.3, 0.32, 1]), ("zombie", [0.3, 0.35, 0.28, 1])):
        out.append(debris(model + "_part", color, 1.0))
        out.append(debris(model + "_part_small", color, 0.6))
    out.append(particles("death_circle", "sparks", 1.5, duration=0.4))
    out.append(particles("coin_burst", "coins", 2.0))
    out.append(particles("spark_burst", "sparks", 1.5))
    out.append({"template": "skull", "object": obj("skull", [
        comp("MeshRenderer", shape="sphere", color=[0.95, 0.95, 0.9, 1], emission=[1, 1, 1, 0.3]),
        lifetime(1.5)], scale=(0.35, 0.35, 0.35))})
    # What a tactical fighter's body leaves when it goes: a blast that pushes loose things away.
    for name, size in (("blast_effect", 1.0), ("blast_effect_big", 1.6)):
        out.append({"template": name, "object": obj(name, [
            comp("ParticleSystem", preset="explosion", sizeScale=size),
            comp("AudioSource", spatialBlend=1),
            comp("EnemyDeadEffect", dieSound=clip("explosion")),
            comp("DestroyBlastEnemies", radius=5 * size, power=10)])})
    return out
