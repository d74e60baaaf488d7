"""Where the presentation effects sit: flashing texts, the wobbling Play button, flickering lamps,
the sky per game mode, spinning pickups, self-hiding and self-removing pieces, the stars of the win
dialog, the avatar picker and the development aids. Each function adds to a finished document."""
from .blocks import clip, comp, image, obj, text

# The flicker of a lamp over one cycle: mostly steady, two quick dips.
LAMP_CURVE = [[0, 1], [0.3, 0.95], [0.35, 0.2], [0.4, 0.9], [0.7, 1], [0.75, 0.35], [0.8, 1], [1, 1]]
GOLD = [1, 0.85, 0.2, 1]


def find(doc_or_obj, path):
    """The object at a "/A/B" path of a document, or None."""
    items = doc_or_obj["objects"] if "objects" in doc_or_obj else doc_or_obj.get("children", [])
    head, _, rest = path.strip("/").partition("/")
    for o in items:
        if o["name"] == head:
            return find(o, rest) if rest else o
    return None


def add(o, *components):
    o.setdefault("components", []).extend(components)


def wobble(button, rest=0.4):
    """The wobbling button: its tween runs between x scales 0.2 and 0.4, so the button rests at
    scale 0.4 and is drawn 1 / 0.4 times larger, which leaves it the size it was laid out at."""
    grow = 1 / rest
    button["scale"] = [rest, rest, 1]
    for c in button["components"]:
        if c["type"] == "RectTransform":
            c["fields"]["sizeDelta"] = [v * grow for v in c["fields"]["sizeDelta"]]
    for child in button.get("children", []):
        for c in child["components"]:
            if c["type"] == "RectTransform":
                c["fields"]["sizeDelta"] = [v * grow for v in c["fields"]["sizeDelta"]]
            if c["type"] == "Text":
                c["fields"]["fontSize"] = round(c["fields"]["fontSize"] * grow)
    add(button, comp("jellyeffectsmall"))


def flashing(path, minimum=0.1, maximum=0.9, pace=1.0):
    return comp("AlphaFlashingText", textList=[{"text": path + ":Text", "minAlpha": minimum, "maxAlpha": maximum,
                                                "timerAlpha": pace}])


def _blend(a, b, t, scale=1.0):
    return [round((x + (y - x) * t) * scale, 3) for x, y in zip(a[:3], b[:3])] + [1]


def zombie_sky(env):
    """Zombie missions: the environment's own sky at a blood-red dusk, darker and foggier, with low
    heavy cloud. Its horizon and fog as dark as the ground they meet, so the sky never glows over a
    dim level."""
    top, horizon, bottom = env["sky"]
    blood = [0.45, 0.08, 0.05]
    haze = _blend(horizon, blood, 0.6, 0.5)
    return comp("SkyMaterial", top=_blend(top, [0.2, 0.02, 0.03], 0.7, 0.3), horizon=haze,
                bottom=_blend(bottom, blood, 0.3, 0.45), fog=True, fogColor=haze, fogStart=14, fogEnd=110,
                ambient=_blend(env["ground"], [0.5, 0.25, 0.22], 0.6, 0.8),
                cloudColor=_blend(horizon, blood, 0.75, 0.45)[:3] + [0.7])


def play_scene_effects(doc, env):
    """Skies per mode, lamps, spinning pickups, the stars and the flashing title of the win dialog,
    the mission banner that hides itself, the drop flare that removes itself, the aids."""
    doc["objects"].append(obj("Skies", [comp("SkyBoxHandler", _skyBoxes=["/Sky:SkyMaterial", "/Skies/Dusk:SkyMaterial"])], [
        obj("Dusk", [zombie_sky(env)])]))
    x0, z0, x1, z1 = env["compound"]
    lamps = []
    for i, (x, z) in enumerate([(x0 + 3, z0 + 3), (x1 - 3, z1 - 3)]):
        lamps.append(obj("Lamp %d" % (i + 1), [
            comp("Light", type="point", color=[1, 0.82, 0.55, 1], intensity=1.5, range=16),
            comp("LightBehaviorAuto", LightCurve=LAMP_CURVE, GraphScaleX=2.5 + i, GraphScaleY=0.7),
            comp("MeshRenderer", shape="sphere", color=[1, 0.9, 0.7, 1], emission=[1, 0.85, 0.5, 0.8]),
        ], position=(x, 3.5, z), scale=(0.4, 0.4, 0.4)))
    doc["objects"].append(obj("Lamps", children=lamps))
    for o in find(doc, "/Pickups")["children"]:
        add(o, comp("Rotation", speed=90))
    for o in find(doc, "/SpawnPoints")["children"]:
        add(o, comp("DrawGizmos", color=[1, 0.2, 0.1, 1], size=0.8))
    # A drop flare at the first start, gone after the first wave has come.
    sx, sz, _ = env["starts"][0]
    doc["objects"].append(obj("DropFlare", [
        comp("MeshRenderer", shape="cylinder", color=[1, 0.3, 0.1, 1], emission=[1, 0.3, 0.1, 0.9]),
        comp("RotationBySelf", y=True, speed=180), comp("DestroyObjectAtSpeficTime", time=6)],
        position=(sx + 2, 0.3, sz + 2), scale=(0.15, 0.15, 0.15)))
    # The player's distance to the weapon stand, for tuning; a developer switches it on.
    add(find(doc, "/Lamps"), comp("Calculatedistance", enabled=False))
    win = find(doc, "/Canvas/WinDialog")
    add(find(doc, "/Canvas/WinDialog/Title"), flashing("/Canvas/WinDialog/Title", 0.35, 1.0, 0.8))
    # The win screen's stars (built with its offers) keep their own flag in step with their parent.
    add(find(doc, "/Canvas/Stars"), comp("starshide"))
    hud = find(doc, "/Canvas/HUD")
    hud["children"].append(text("MissionBanner", "DESTROY THE ROBOTS" if env["scene"] == "GamePlay_2" else
                                "CLEAR THE AREA", (0.5, 0.5), (0, -380), (600, 90), font=48, bold=True, color=GOLD,
                                extra=[comp("HideObjectAtSpeficTime", time=4)]))
    return doc


def main_menu_effects(doc):
    """The flashing line under the title, the wobbling Play button and the avatar picker on the
    statistics panel."""
    # Under the title on the main menu only: the shop's heading sits where it would be.
    find(doc, "/Canvas/MainMenu")["children"].insert(0, text(
        "Tagline", "FIGHT. EARN. UPGRADE.", (0.5, 1), (0, -215), (1000, 50), font=34, bold=True, color=GOLD,
        extra=[flashing("/Canvas/MainMenu/Tagline")]))
    wobble(find(doc, "/Canvas/MainMenu/Play"))
    stats = find(doc, "/Canvas/MainMenu/PlayerStats")
    avatars = ["avatar_%d" % (i + 1) for i in range(3)]
    path = "/Canvas/MainMenu/PlayerStats"
    stats["children"].append(image("Avatar", [1, 1, 1, 1], (1, 1), (-30, -20), (80, 80)))
    card = find(doc, "/Canvas/MainMenu/PlayerCard")
    card["children"].append(image("Avatar", [1, 1, 1, 1], (1, 1), (-20, -20), (90, 90)))
    # Both show the face last picked (the first one until then), kept for the play screen too.
    for avatar, at in ((stats["children"][-1], path + "/Avatar"), (card["children"][-1], "/Canvas/MainMenu/PlayerCard/Avatar")):
        for c in avatar["components"]:
            if c["type"] == "Image":
                c["fields"]["sprite"] = "sprite:" + avatars[0]
        add(avatar, comp("AvatarPicture", pictures=["sprite:" + a for a in avatars], image=at + ":Image"))
    picker = [obj("Pick %d" % (i + 1), [
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 0], pivot=[0, 0], anchoredPosition=[30 + i * 90, 20],
             sizeDelta=[80, 60]),
        comp("Image", color=[1, 1, 1, 1], sprite="sprite:" + a),
        comp("Button", onClick=[{"target": path + "/Picker:Characterselect", "method": "SelectImg", "arg": i},
                                {"target": "/Canvas/MainMenu/PlayerCard/Avatar:AvatarPicture", "method": "Remember",
                                 "arg": i}])])
        for i, a in enumerate(avatars)]
    stats["children"].append(obj("Picker", [comp("AudioSource"), comp(
        "Characterselect", claim=clip("coin"), characerImg=["sprite:" + a for a in avatars],
        imgObj=path + "/PickHint",
        changeimg=[path + "/Avatar:Image", "/Canvas/MainMenu/PlayerCard/Avatar:Image"])], picker))
    stats["children"].append(text("PickHint", "PICK YOUR FACE", (0, 0), (300, 20), (140, 60), font=20))
    return doc
