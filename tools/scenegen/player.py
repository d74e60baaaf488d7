"""The player: body, view, and the weapon list the shop and the pickups number into."""
from .blocks import clip, comp, obj, template
from .layers import PLAYER_LAYER


# The weapon list of the player: entry 0 the knife, gun k at entry k + 1, the grenade at entry 11.
GUNS = [("Pistol", 12), ("Revolver", 6), ("SMG", 30), ("Rifle", 30), ("Shotgun", 8), ("Carbine", 25),
        ("Sniper", 5), ("LMG", 60), ("Battle Rifle", 20), ("Minigun", 100)]
WEAPON_ENTRIES = [("Knife", 0)] + GUNS + [("Grenade", 0)]
GRENADE_ENTRY = 11
assert len(WEAPON_ENTRIES) == 12 and WEAPON_ENTRIES[GRENADE_ENTRY][0] == "Grenade"


# Each gun's own model, in the hand and wherever it lies in a level.
GUN_MODELS = {name: name.lower().replace(" ", "_") for name, _ in GUNS}

SHOT_SOUNDS = {"Pistol": "shot_pistol", "Revolver": "shot_pistol", "SMG": "shot_smg", "Rifle": "shot_rifle",
               "Shotgun": "shot_shotgun", "Carbine": "shot_rifle", "Sniper": "shot_sniper", "LMG": "shot_heavy",
               "Battle Rifle": "shot_rifle", "Minigun": "shot_heavy"}


# Where the left hand holds each gun, in the gun's model space (the right hand is on the grip): under
# the fore-end of a long gun, cupping the grip of a hand gun.
LEFT_HANDS = {"Pistol": (-0.04, -0.12, 0.02), "Revolver": (-0.04, -0.12, 0.02), "SMG": (0, -0.01, 0.22),
              "Rifle": (0, -0.01, 0.4), "Shotgun": (0, -0.02, 0.38), "Carbine": (0, -0.01, 0.3),
              "Sniper": (0, -0.01, 0.45), "LMG": (0, -0.02, 0.48), "Battle Rifle": (0, -0.01, 0.42),
              "Minigun": (0, -0.06, 0.3)}


def held_gun(name):
    """A gun in the player's gloved hands: its kick and reload play on its animator, the hands follow."""
    parts = [comp("MeshRenderer", shape=GUN_MODELS[name], color=[0.2, 0.2, 0.22, 1]), comp("Animator")]
    hands = [obj("RightHand", [comp("MeshRenderer", shape="hand_right")]),
             obj("LeftHand", [comp("MeshRenderer", shape="hand_left")], position=LEFT_HANDS[name])]
    return parts, hands


def player(env):
    x, z, yaw = env["starts"][0]
    weapons_path = "/Player/MainCamera/Weapons/"
    weapons = []
    for i, (name, mag) in enumerate(WEAPON_ENTRIES):
        fields = {"weaponName": name, "preset": name}
        parts, children = [], []
        if name in SHOT_SOUNDS:
            fields.update(fireSound=clip(SHOT_SOUNDS[name]), emptySound=clip("dry_fire"),
                          reloadSound=clip("reload_1"), muzzleFlash=weapons_path + name + "/Flash",
                          muzzle=weapons_path + name + "/Flash")
            parts, hands = held_gun(name)
            children.append(obj("Flash", [comp("MeshRenderer", shape="sphere", color=[1, 0.8, 0.3, 1],
                                               emission=[1, 0.7, 0.2, 1])],
                                active=False, position=(0, 0.08, 0.75), scale=(0.12, 0.12, 0.2)))
            children += hands
        parts.append(comp("FpsWeapon", **fields))
        weapons.append(obj(name, parts, children, active=(i == 1),
                           # Low and right of the aim, clear of the HUD's right-hand column at 4:3 too.
                           position=(0.16, -0.2, 0.45),
                           scale=(0.4, 0.4, 0.4)))
    inventory = {
        "weapons": [weapons_path + "%s:FpsWeapon" % name for name, _ in WEAPON_ENTRIES],
        # The gun picked in the shop is in hand when the level starts.
        "startWeaponKey": "GunIndex",
        "startWeaponOffset": 1,
    }
    effects = comp("ImpactEffects", tracerTemplate=template("tracer"), fleshEffect=template("flesh_hit"),
                   metalEffect=template("surface_hit"), stoneEffect=template("stone_hit"),
                   woodEffect=template("wood_hit"), explosionTemplate=template("explosion"))
    return obj("Player", [
        comp("CapsuleCollider", radius=0.4, height=1.8, center=[0, 0.9, 0]),
        # Kinematic: the movement places the player, and trigger volumes (pickups) see a body.
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("AudioSource"),
        comp("FpsPlayer", view="/Player/MainCamera", weaponRoot="/Player/MainCamera/Weapons",
             playerdeath="/Canvas/PlayerDeath", deathViewHolder="/Player/DeathViews",
             deathViewTemplate=template("death_view")),
        comp("FpsInput"),
        comp("FpsMovement", view="/Player/MainCamera"),
        comp("FpsLook", view="/Player/MainCamera"),
        comp("PlayerViewSettings", look="/Player:FpsLook", view="/Player/MainCamera:Camera"),
        comp("WeaponInventory", **inventory),
        comp("GrenadeThrow", grenadeTemplate=template("grenade"), throwPoint="/Player/MainCamera"),
    ], [
        obj("MainCamera", [comp("Camera", fieldOfView=65, near=0.05, far=400), comp("AudioListener")],
            [obj("Weapons", [effects], weapons)], position=(0, 1.6, 0), tag="MainCamera"),
        obj("DeathViews"),
    ], position=(x, 0, z), rotation=(0, yaw, 0), tag="Player", layer=PLAYER_LAYER)
