"""The gun shop panel of the main menu: ten display models on a turning stand, each gun's stats
from the kit's gun table, the lock, the prices, the pick strip and the two buying dialogues."""
from .blocks import PANEL, back_action, button, call, clip, comp, dialog, image, obj, text
from .guns import PRICES, SHOP
from .player import SHOT_SOUNDS

PANEL_PATH = "/Canvas/RobotSelection"
SHOP_SEL = PANEL_PATH + ":GunSelection"
MENU = "/MenuManager:MianmenuUimanager"
GOLD = [1, 0.85, 0.2, 1]
GREY = [0.8, 0.82, 0.86, 1]
CC, TOP, TR = (0.5, 0.5), (0.5, 1), (1, 1)
GUN_X = -180  # the model's place on screen, left of the stats panel

# Display look per gun: body colour, model length, and the parts added to the base model.
LOOKS = [
    ([0.25, 0.25, 0.28, 1], 0.9, ()),
    ([0.45, 0.42, 0.38, 1], 1.0, ("long barrel",)),
    ([0.18, 0.2, 0.24, 1], 1.1, ("magazine",)),
    ([0.3, 0.34, 0.26, 1], 1.4, ("magazine", "stock")),
    ([0.4, 0.26, 0.16, 1], 1.4, ("long barrel", "stock")),
    ([0.2, 0.24, 0.3, 1], 1.35, ("magazine", "scope")),
    ([0.22, 0.28, 0.2, 1], 1.8, ("long barrel", "scope", "stock")),
    ([0.3, 0.3, 0.3, 1], 1.7, ("drum", "stock")),
    ([0.36, 0.3, 0.22, 1], 1.55, ("magazine", "scope", "stock")),
    ([0.5, 0.5, 0.54, 1], 1.6, ("drum", "barrels")),
]
PARTS = {
    "long barrel": ("cylinder", [0.1, 0.1, 0.12, 1], (0, 0.05, 0.75), (0.05, 0.25, 0.05), (90, 0, 0)),
    "magazine": ("box", [0.12, 0.12, 0.14, 1], (0, -0.14, 0.1), (0.06, 0.22, 0.1), (0, 0, 0)),
    "stock": ("box", [0.16, 0.13, 0.1, 1], (0, -0.02, -0.38), (0.08, 0.14, 0.36), (0, 0, 0)),
    "scope": ("cylinder", [0.08, 0.08, 0.1, 1], (0, 0.15, 0.1), (0.06, 0.14, 0.06), (90, 0, 0)),
    "drum": ("cylinder", [0.14, 0.14, 0.16, 1], (0, -0.14, 0.12), (0.18, 0.04, 0.18), (0, 0, 90)),
    "barrels": ("cylinder", [0.1, 0.1, 0.12, 1], (0, 0.02, 0.6), (0.12, 0.25, 0.12), (90, 0, 0)),
}


def display_model(k):
    color, length, parts = LOOKS[k]
    children = [obj(p.title(), [comp("MeshRenderer", shape=shape, color=c)], position=pos, scale=size, rotation=rot)
                for p in parts for shape, c, pos, size, rot in [PARTS[p]]]
    return obj("Gun %d" % k, [comp("MeshRenderer", shape="gun", color=color)], children, active=(k == 0),
               position=(0, 0.3, 0), scale=(1.4, 1.4, 1.4 * length))  # the longest gun stays between the paging buttons


def gun_stand():
    """The turning stand in front of the camera; it shows and hides with the shop panel."""
    return obj("GunStand", [], [
        obj("Base", [comp("MeshRenderer", shape="cylinder", color=[0.2, 0.22, 0.26, 1])], scale=(1.1, 0.05, 1.1)),
        obj("Turntable", [comp("GunStand", degreesPerSecond=35)], [display_model(k) for k in range(len(SHOP))],
            position=(0, 0.1, 0)),
    ], position=(-0.7, 1.05, 4.5))


def stat_rows(gun):
    """Damage, fire rate, range and magazine, each with its value and a bar against the shop's best."""
    rows = [("DAMAGE", gun["damage"], "%d", max(g["damage"] for g in SHOP)),
            ("SHOTS / MIN", 60.0 / gun["fireRate"], "%d", max(60.0 / g["fireRate"] for g in SHOP)),
            ("RANGE", gun["range"], "%d m", max(g["range"] for g in SHOP)),
            ("MAGAZINE", gun["magazine"], "%d", max(g["magazine"] for g in SHOP))]
    out = []
    for i, (label, value, fmt, best) in enumerate(rows):
        y = 100 - i * 90
        out += [
            text(label.title().replace(" ", "").replace("/", ""), label, CC, (-90, y + 18), (220, 36), font=24,
                 align="left", color=GREY),
            text("Value %d" % i, fmt % round(value), CC, (130, y + 18), (140, 36), font=26, bold=True, align="right"),
            image("Bar %d" % i, [0.15, 0.17, 0.2, 1], CC, (0, y - 18), (380, 14)),
            image("Fill %d" % i, GOLD, CC, (0, y - 18), (380, 14), fill="horizontal",
                  fill_amount=round(value / best, 3)),
        ]
    return out


def stats_panel(k, gun):
    return image("Stats %d" % k, PANEL, CC, (480, 40), (440, 480), active=(k == 0), children=[
        text("Name", gun["name"].upper(), CC, (0, 190), (400, 60), font=40, bold=True, color=GOLD),
    ] + stat_rows(gun))


def lock_picture():
    dark = [0.05, 0.05, 0.07, 0.85]
    return obj("Lock", [comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], pivot=[0.5, 0.5],
                             anchoredPosition=[GUN_X, 150], sizeDelta=[140, 160])], [
        image("ShackleLeft", dark, CC, (-40, 35), (18, 70)),
        image("ShackleRight", dark, CC, (40, 35), (18, 70)),
        image("ShackleTop", dark, CC, (0, 70), (98, 18)),
        image("Body", dark, CC, (0, -30), (130, 100)),
        image("Keyhole", GOLD, CC, (0, -25), (16, 36)),
    ], active=False)


def price_labels():
    return [text("Price %d" % k, "%d COINS" % PRICES[k], CC, (GUN_X, -220), (440, 56), font=38, bold=True,
                 color=GOLD, active=False) for k in range(1, len(SHOP))]


def pick_strip():
    return [button("Pick %d" % k, gun["name"].upper(), (0.5, 0), (-630 + k * 140, 70),
                   [call(SHOP_SEL, "GunClickEvent", k)], size=(130, 80), font=18)
            for k, gun in enumerate(SHOP)]


def dialogues():
    # Back from either dialogue is "no": nothing is bought.
    no = [call(SHOP_SEL, "ButtonClick", "no")]
    yes_no = [button("Yes", "BUY", CC, (-200, -250), [call(SHOP_SEL, "ButtonClick", "yes")]),
              button("No", "NOT NOW", CC, (200, -250), no)]
    buy = dialog("UnlockDialogue", "UNLOCK THIS GUN?", [
        text("Line", "The price is taken from your coins.", CC, (0, 60), (1000, 60), font=34, color=GREY)], yes_no,
        extra=[back_action(no)])
    short = dialog("NoUnlockDialogue", "NOT ENOUGH COINS", [
        text("Line", "Win levels to earn more coins.", CC, (0, 90), (1000, 60), font=34, color=GREY),
        text("Have", "YOUR COINS:", CC, (-100, 0), (400, 60), font=34, align="right"),
        text("Coins", " 0", CC, (120, 0), (300, 60), font=40, bold=True, align="left", color=GOLD),
    ], [button("Ok", "OK", CC, (0, -250), no)], extra=[back_action(no)])
    return [buy, short]


def shop_panel():
    path = PANEL_PATH + "/"
    fields = {
        "vehicles": [path + "GunStand/Turntable/Gun %d" % k for k in range(len(SHOP))],
        "robotPowers": [path + "Stats %d" % k for k in range(len(SHOP))],
        "vlockImages": path + "Lock", "unlockBtns": path + "Unlock", "NextBtn": path + "Next",
        "UnlockLable": [path + "Price %d" % k for k in range(1, len(SHOP))],
        "unlockDialogue": path + "UnlockDialogue", "NoUnlockLevelDialogue": path + "NoUnlockDialogue",
        "Coin": [path + "Coins/Value:Text", path + "NoUnlockDialogue/Coins:Text"],
        "ClickSound": clip("click"),
        "gunsounds": [clip(SHOT_SOUNDS[g["name"]]) for g in SHOP],
    }
    back = [call(MENU, "MainMenu")]
    return obj("RobotSelection", [
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
        comp("AudioSource"), comp("GunSelection", **fields), back_action(back),
    ], [
        gun_stand(),
        text("Heading", "ARMOURY", TOP, (0, -215), (800, 70), font=48, bold=True, color=GREY),
        obj("Coins", [comp("RectTransform", anchorMin=list(TR), anchorMax=list(TR), pivot=list(TR),
                           anchoredPosition=[-40, -40], sizeDelta=[360, 80]), comp("Image", color=PANEL)], [
            image("Icon", GOLD, (0, 0.5), (40, 0), (44, 44)),
            text("Value", " 0", (0, 0.5), (100, 0), (240, 70), font=44, bold=True, align="left", color=GOLD),
        ]),
        button("Left", "<", CC, (-620, 100), [call(SHOP_SEL, "ButtonClick", "left")], size=(110, 160), font=72),
        button("Right", ">", CC, (170, 100), [call(SHOP_SEL, "ButtonClick", "right")], size=(110, 160), font=72),
    ] + [stats_panel(k, g) for k, g in enumerate(SHOP)] + [lock_picture()] + price_labels() + [
        button("Unlock", "UNLOCK", CC, (GUN_X, -320), [call(SHOP_SEL, "ButtonClick", "unlock")], size=(360, 90),
               color=[0.75, 0.55, 0.1, 1]),
        button("Next", "NEXT", CC, (480, -320), [call(MENU, "Mode_Selection")], size=(360, 90),
               color=[0.15, 0.6, 0.3, 1]),
        button("Back", "BACK", CC, (-560, -320), back, size=(200, 90),
               color=[0.3, 0.32, 0.36, 1]),
    ] + pick_strip() + dialogues(), active=False)
