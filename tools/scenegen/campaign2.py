"""The second campaign: its play scene "GamePlay_2" with levels of its own, and its level selection
panel in the main menu (four pages of level buttons, the page indicator, Left and Right)."""
from .blocks import BUTTON, back_action, call, clip, comp, image, obj, text
from .play_scenes import play_scene

SCENE = "GamePlay_2"
PAGES = 4
PER_PAGE = 6
# Kills that win each level: a slow climb over the four pages, the last page the hardest.
KILL_TARGETS = [4 + i for i in range(PAGES * PER_PAGE)]

# A night outpost in the snow: its own ground, walls, sky and layout, played with the classic rules.
OUTPOST = {
    "scene": SCENE, "title": "Frost Outpost",
    "ground": [0.78, 0.82, 0.86, 1], "wall": [0.34, 0.38, 0.44, 1], "accent": [0.2, 0.55, 0.75, 1],
    "sun": [25, 150, 0], "sky": ([0.05, 0.07, 0.16, 1], [0.32, 0.38, 0.52, 1], [0.5, 0.54, 0.6, 1]),
    "compound": (-26, -26, 26, 26),
    "starts": [(-18, -18, 45), (18, 18, -135), (-18, 18, 135), (18, -18, -45)],
    # An outpost under siege: its spawn points ring the starts, so some lie behind the player.
    "spawns_all_round": True,
    "spawns": [("in", 0, 18), ("far", 60, 10), ("in", 18, 0), ("far", -60, -10), ("in", -18, 0),
               ("far", 10, -60), ("in", 0, -18), ("far", -10, 60)],
    "obstacles": [("container", -8, 0, 6, 2.6, 2.4, 90), ("container", 8, 0, 6, 2.6, 2.4, 90),
                  ("crate", 0, 8, 2, 2, 2, 20), ("crate", 0, -8, 2, 2, 2, 45), ("pillar", -6, 16, 1.5, 5, 1.5, 0),
                  ("pillar", 6, -16, 1.5, 5, 1.5, 0), ("barrel", 12, 12, 1, 1.2, 1, 0),
                  ("barrel", -12, -12, 1, 1.2, 1, 0), ("rock", -20, 6, 3, 2, 4, 15)],
    "stand": (-22, -10),
    "weapons": [(-10, -22, 3), (10, 22, 5)],
    "grenades": [(-22, 20), (22, -20)], "medkits": [(0, 0), (20, 20)],
    # Frosted panels and rusted containers under a thin night cloud.
    "materials": {"wall": "panels", "container": "rust", "pillar": "rock"}, "clouds": [0.7, 0.76, 0.86, 0.35],
}


def levels():
    return obj("Levels", children=[
        obj("Level %d" % (i + 1), [comp("LevelStats", EnemyCounter=target)], active=False)
        for i, target in enumerate(KILL_TARGETS)])


def second_campaign_scene():
    doc = play_scene(OUTPOST, 5)
    doc["objects"] = [levels() if o["name"] == "Levels" else o for o in doc["objects"]]
    return doc


# ---- the level selection panel in the main menu --------------------------------------------------

PANEL_PATH = "/Canvas/LevelSelection_2"
SELECTION = PANEL_PATH + ":LevelSelection_2"
WHITE = [1, 1, 1, 1]
GREY_BUTTON = [0.3, 0.32, 0.36, 1]


def level_button(number, col, row):
    b = obj("Level %d" % number, [
        comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], pivot=[0.5, 0.5],
             anchoredPosition=[-400 + col * 400, 110 - row * 240], sizeDelta=[300, 200]),
        comp("Image", color=BUTTON), comp("Button", onClick=[call(SELECTION, "SelectLevel", number)])], [
        text("Label", str(number), (0.5, 0.5), (0, 10), (300, 200), font=72, bold=True),
        image("Open", [0.2, 0.85, 0.4, 1], (0.5, 0), (0, 16), (140, 10)),
    ])
    return b


def page(p):
    return obj("Page %d" % (p + 1), [comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5],
                                          pivot=[0.5, 0.5], anchoredPosition=[0, -30], sizeDelta=[1300, 520])],
               [level_button(p * PER_PAGE + i + 1, i % 3, i // 3) for i in range(PER_PAGE)], active=(p == 0))


def page_button(name, label, x, op, interactable):
    return obj(name, [
        comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], pivot=[0.5, 0.5],
             anchoredPosition=[x, -30], sizeDelta=[140, 200]),
        comp("Image", color=BUTTON), comp("Button", interactable=interactable, onClick=[call(SELECTION, op)])],
        [text("Label", label, (0.5, 0.5), (0, 0), (140, 200), font=80, bold=True)])


def level_selection_panel(loading_dialog):
    """The second campaign's screen, hidden until the mode selection's campaign card opens it."""
    count = PAGES * PER_PAGE
    bars = [image("Bar %d" % (p + 1), WHITE, (0.5, 0), (-150 + p * 100, 190), (80, 16)) for p in range(PAGES)]
    fields = {
        "myAudio": PANEL_PATH + ":AudioSource", "LoadingFiller": PANEL_PATH + "/LoadingDialog/Bar:Image",
        "LoadingDailog": PANEL_PATH + "/LoadingDialog",
        "levelBtns": ["%s/Page %d/Level %d" % (PANEL_PATH, i // PER_PAGE + 1, i + 1) for i in range(count)],
        "unlocktext": ["%s/Page %d/Level %d/Open" % (PANEL_PATH, i // PER_PAGE + 1, i + 1) for i in range(count)],
        "ClickSound": clip("click"), "levelcompleteimage": "sprite:level_complete",
        "levelbags": ["%s/Page %d" % (PANEL_PATH, p + 1) for p in range(PAGES)],
        "leftbtn": PANEL_PATH + "/Left", "rightbtn": PANEL_PATH + "/Right",
        "_bar": ["%s/Indicator/Bar %d" % (PANEL_PATH, p + 1) for p in range(PAGES)],
    }
    background = obj("Bg", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                            comp("Image", color=[0.07, 0.1, 0.2, 1])])
    back = [call(SELECTION, "BackToMenu")]
    children = [
        background,
        text("Title", "FROST OUTPOST CAMPAIGN", (0.5, 1), (0, -80), (1400, 90), font=64, bold=True),
        text("Line", "24 missions against the robots. Win the newest open mission to open the next.",
             (0.5, 1), (0, -160), (1500, 50), font=30, color=[0.75, 0.82, 0.92, 1]),
        page_button("Left", "<", -820, "Left", False),
        page_button("Right", ">", 820, "Right", True),
        obj("Indicator", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])], bars),
        obj("Back", [comp("RectTransform", anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0],
                          anchoredPosition=[0, 70], sizeDelta=[300, 90]),
                     comp("Image", color=GREY_BUTTON), comp("Button", onClick=back)],
            [text("Label", "MENU", (0.5, 0.5), (0, 0), (300, 90), font=34, bold=True)]),
    ] + [page(p) for p in range(PAGES)] + [loading_dialog]
    return obj("LevelSelection_2", [
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
        comp("AudioSource", clip=clip("click")),
        comp("LevelSelection_2", **fields), back_action(back),
    ], children, active=False)


def mode_card(menu, profile):
    """The mode selection's card that opens the campaign: it stores the classic mode, as its levels
    are robot missions, and shows the campaign's screen."""
    return [call(menu, "closeclickSfX"), call(profile, "SetModeSelection", 0),
            call("/Canvas/ModeSelection", "SetActive", False), call(PANEL_PATH, "SetActive", True)]
