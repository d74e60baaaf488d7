"""Fighter templates: robots and zombies of the first-person kit, the heavy robot of the tactical kit."""
from .blocks import call, clip, comp, obj, template
from .layers import FIGHTER_LAYER, FIGHTER_PARTS_LAYER


# Fighters by template: the kit that drives them and how they look and fight. Kinds 0 and 1 of each
# list are the light ones, fighters of the first-person kit (the first levels draw only those); the
# heavy robot is a tactical fighter, met from level index 3 on. The zombies are all melee fighters
# of the first-person kit.
FIGHTERS = {
    "robot_scout": dict(kit="fps", model="robot", color=[0.6, 0.65, 0.7, 1], size=0.9, melee=False,
                        speed=4.6, damage=3, burst=3, extra=3, fire_rate=0.12, range=24),
    "robot_trooper": dict(kit="fps", model="robot", color=[0.35, 0.45, 0.6, 1], size=1.0, melee=False,
                          speed=3.8, damage=3, burst=4, extra=2, fire_rate=0.1, range=26),
    # Its bursts are lighter, slower and wider than the kit's gun would fire them: it is met on
    # every level from index 3 on, whatever that level's tuning, and sees the player from anywhere.
    "robot_heavy": dict(kit="tactical", model="robot", color=[0.55, 0.25, 0.2, 1], size=1.25, shields=60,
                        damage=2, burst=4, burst_pause=2.2, spread=4.5, speed=2.8),
    "zombie_walker": dict(kit="fps", model="zombie", color=[0.45, 0.6, 0.4, 1], size=1.0, melee=True,
                          speed=2.6, damage=5, burst=1, extra=0, fire_rate=0.9, range=2.2),
    "zombie_runner": dict(kit="fps", model="zombie", color=[0.6, 0.55, 0.35, 1], size=0.9, melee=True,
                          speed=5.0, damage=3, burst=1, extra=0, fire_rate=0.6, range=2.0),
    "zombie_brute": dict(kit="fps", model="zombie", color=[0.4, 0.35, 0.45, 1], size=1.3, melee=True,
                         speed=2.2, damage=8, burst=1, extra=0, fire_rate=1.2, range=2.6),
}
HEAD_HEIGHT = 1.7
BODY_REMOVAL = 2.5  # seconds a fallen fighter of the first-person kit lies before it is removed


def marker(name, position):
    return obj(name, position=position)


def bar(name, y, active=False, extra=()):
    """An over-head bar: a backing and a fill image (kept as state: bars are not drawn in the world)."""
    return obj(name, [], [obj("Back", [comp("Image", color=[0.1, 0.1, 0.1, 0.8])], [
        obj("Fill", [comp("Image", color=[0.85, 0.1, 0.1, 1], fillMethod="horizontal")] + list(extra)),
    ])], active=active, position=(0, y, 0))


def fps_fighter(name, f, on_death=None, tag="Flesh", ai=None, receiver_fields=None, extra_parts=(),
                extra_children=()):
    """A fighter of the first-person kit: its enemy AI, NPCAttack, hit points on the character receiver.

    A team-match bot changes its death calls, its tag, its AI settings and adds parts of its own."""
    root = "/" + name
    receiver = root + ":CharacterDamageReceiver"
    zombie = f["model"] == "zombie"
    if on_death is None:
        on_death = [call(root + ":Animator", "SetTrigger", "Death"), call(receiver, "DeadReplacement"),
                    call(receiver, "ObjectReplacement"), call(receiver, "spawnneEnemy")]
    parts = [
        comp("MeshRenderer", shape=f["model"], color=f["color"]),
        comp("Animator", bools=["Walk", "Run"], triggers=["Shoot", "Hit", "Death"]),
        comp("CapsuleCollider", radius=0.4, height=1.5, center=[0, 0.75, 0]),
        # Kinematic: the AI places it; its shapes move with it and stay out of the navigation mesh.
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("NavAgent", speed=f["speed"], angularSpeed=360),
        comp("AudioSource", spatialBlend=1),
        comp("SpawnLocation"),
        comp("FpsEnemyAI", attackRange=f["range"], chaseSpeed=f["speed"], patrolSpeed=f["speed"] * 0.5,
             attackInterval=f["fire_rate"] * max(f["burst"], 1) + 0.6, **(ai or {})),
        comp("NPCAttack", damage=f["damage"], burstShots=f["burst"], randomShots=f["extra"],
             fireRate=f["fire_rate"], isMeleeAttack=f["melee"],
             firesnd=clip("zombie_attack" if zombie else "robot_shot"),
             **({} if f["melee"] else {"muzzleFlash": root + "/Muzzle:MeshRenderer"})),
        # At its death: it falls over, leaves its effects and a broken part, reports the kill, and its
        # body is removed a little later (it is its own dead body: no separate remains).
        comp("CharacterDamageReceiver", hitPoints=100, removeBodyTime=BODY_REMOVAL,
             dieSound=clip("zombie_groan" if zombie else "robot_hurt"),
             healthbar=root + "/HealthBar", slider=root + "/HealthBar/Back/Fill:Image",
             Enemycontroller=root, circleEffect=template("death_circle"), coinEffect=template("coin_burst"),
             coinpos=root + "/CoinPos", replacements=[template("%s_part" % f["model"]),
                                                      template("%s_part_small" % f["model"])],
             floatingtext=[template("floating_number")], skullObj=template("skull"), skullPos=root + "/SkullPos",
             onDeath=on_death, **(receiver_fields or {})),
    ] + list(extra_parts)
    children = [
        obj("Head", [comp("SphereCollider", radius=0.25),
                     comp("BodyPartDamageReceiver", headshotSound=clip("headshot"), damageMultiplier=2)],
            position=(0, HEAD_HEIGHT, 0), tag="HeadShot" if tag == "Flesh" else tag, layer=FIGHTER_PARTS_LAYER),
        # Second child: the over-head bar, its fill image three levels below the root.
        bar("HealthBar", 2.2, extra=[comp("EnemyHealthManager")]),
        marker("CoinPos", (0, 1.2, 0)),
        marker("SkullPos", (0, 2.4, 0)),
    ]
    if not f["melee"]:
        children.append(obj("Muzzle", [comp("MeshRenderer", enabled=False, shape="sphere", color=[1, 0.8, 0.3, 1],
                                            emission=[1, 0.7, 0.2, 1])],
                            position=(0.3, 1.25, 0.6), scale=(0.15, 0.15, 0.25)))
    return obj(name, parts, children + list(extra_children), scale=(f["size"],) * 3, tag=tag, layer=FIGHTER_LAYER)


def tactical_fighter(name, f):
    """A fighter of the tactical kit: its own brain, gun, hit boxes and health, with the game's bars."""
    root = "/" + name
    parts = [
        comp("MeshRenderer", shape=f["model"], color=f["color"]),
        comp("Animator", bools=["Walk", "Run"], triggers=["Shoot", "Hit", "Death"]),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("NavAgent", speed=f["speed"], angularSpeed=300),
        comp("AudioSource", spatialBlend=1),
        comp("SpawnLocation"),
        comp("TacticalHealth", health=150, shields=f["shields"], maxShields=f["shields"]),
        # It wakes only on seeing its target: it looks all round and far, since it may come in from a yard,
        # but takes most of a second to be sure of what it saw.
        comp("TacticalFighter", gun=root + "/Gun:TacticalGun", animator=root + ":Animator", sightRange=120,
             fieldOfView=360, awarenessRate=1.2),
        comp("EnemtHitEffects", HScript=root + ":TacticalHealth", circleEffect=template("death_circle"),
             coinEffect=template("coin_burst"), coinpos=root + "/CoinPos", healthbar=root + "/HealthBar",
             slider=root + "/HealthBar/Back/Fill:Image", skullObj=template("skull"), skullPos=root + "/SkullPos",
             floatingtext=[template("floating_number")],
             replacements=[template("robot_part"), template("robot_part_small")], Instantiatepos=root,
             _sparkeffect=[template("spark_burst")]),
        comp("EnemyWrapperScript", HBCanvas=root + "/HBCanvas", hBar=root + "/HBCanvas/Back/Fill:Image",
             coinExplosion=template("coin_burst"), coinSpawnPoint=root + "/CoinPos",
             EffectExplosion=[template("blast_effect"), template("blast_effect_big")],
             effectSpawnPoint=root + "/EffectPos", enemyWeapon=root + "/Gun", Enemy=root),
    ]
    children = [
        obj("Body", [comp("CapsuleCollider", radius=0.4, height=1.5, center=[0, 0.75, 0]),
                     comp("TacticalHitBox", damageMultiplier=1)], tag="HitBox", layer=FIGHTER_LAYER),
        obj("Head", [comp("SphereCollider", radius=0.25), comp("TacticalHitBox", damageMultiplier=2)],
            position=(0, HEAD_HEIGHT, 0), tag="HeadShot", layer=FIGHTER_PARTS_LAYER),
        # The gun it holds: dropped at the death, so it has a body of its own.
        obj("Gun", [comp("MeshRenderer", shape="gun", color=[0.15, 0.15, 0.17, 1]),
                    comp("BoxCollider", size=[0.2, 0.3, 0.9], center=[0, 0, 0.3]),
                    comp("Rigidbody", isKinematic=True, useGravity=True, mass=3),
                    comp("TacticalGun", damage=f["damage"], burstLength=f["burst"], burstPause=f["burst_pause"],
                         spread=f["spread"], fireSound=clip("robot_shot"),
                         muzzle=root + "/Gun/Muzzle", muzzleFlash=root + "/Gun/Muzzle:MeshRenderer",
                         audioSource=root + ":AudioSource")],
            [obj("Muzzle", [comp("MeshRenderer", enabled=False, shape="sphere", color=[1, 0.8, 0.3, 1],
                                 emission=[1, 0.7, 0.2, 1])], position=(0, 0.08, 0.8), scale=(0.15, 0.15, 0.25))],
            position=(0.3, 1.2, 0.35), layer=FIGHTER_LAYER),
        bar("HealthBar", 2.2),
        bar("HBCanvas", 2.5),
        marker("CoinPos", (0, 1.2, 0)),
        marker("SkullPos", (0, 2.4, 0)),
        marker("EffectPos", (0, 1.0, 0)),
    ]
    return obj(name, parts, children, scale=(f["size"],) * 3, tag="Flesh", layer=FIGHTER_LAYER)


def fighter_template(name):
    f = FIGHTERS[name]
    return {"template": name, "object": (fps_fighter if f["kit"] == "fps" else tactical_fighter)(name, f)}
