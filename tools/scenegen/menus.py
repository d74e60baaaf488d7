"""The main menu scene: the hub with the gun shop, the modes, the level and arena selections."""
from . import campaign2, presentation
from .blocks import PANEL, WHITE, back_action, button, call, clip, comp, dialog, image, obj, rect, text
from .cutscenes import live_cutscene_objects
from .levels import ENVIRONMENTS, KILL_TARGETS
from .rewards import daily_prize_panel
from .settings import open_settings, settings_panel
from .shop import shop_panel

MENU = "/MenuManager:MianmenuUimanager"
GOLD = [1, 0.85, 0.2, 1]
GREY = [0.8, 0.82, 0.86, 1]
DARK = [0.03, 0.04, 0.06, 1]
LEVELS_PER_ENVIRONMENT = len(KILL_TARGETS)  # the levels each play scene holds
CC, TOP, BOTTOM, TL = (0.5, 0.5), (0.5, 1), (0.5, 0), (0, 1)


def picture(name):
    return "sprite:" + name


def panel(name, children, active=False, extra=(), background=None):
    """A screen of the menu: fills the canvas, hidden until the menu switches to it."""
    comps = [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])]
    if background:
        comps.append(comp("Image", color=background))
    return obj(name, comps + list(extra), children, active=active)


def loading_dialog():
    """The dialog a selection shows while its scene loads, with the bar the load fills."""
    return image("LoadingDialog", DARK, CC, (0, 0), (900, 300), active=False, children=[
        text("Title", "LOADING", CC, (0, 60), (800, 80), font=56, bold=True),
        image("BarBack", [0.15, 0.17, 0.2, 1], CC, (0, -50), (720, 36)),
        image("Bar", GOLD, CC, (0, -50), (720, 36), fill="horizontal"),
    ])


# ---- main menu panel --------------------------------------------------------------------------------

def player_card():
    """Top left: the player's name and both totals; pressing it opens the statistics panel."""
    return obj("PlayerCard", [rect(TL, (40, -220), (440, 200)), comp("Image", color=PANEL),
                              comp("Button", onClick=[call(MENU, "closeclickSfX"),
                                                      call("/Canvas/MainMenu/PlayerStats", "SetActive", True)])], [
        text("Name", "", TL, (30, -20), (290, 64), font=40, bold=True, align="left"),  # clear of the avatar
        text("KillsLabel", "KILLS", TL, (30, -100), (180, 36), font=24, align="left", color=GREY),
        text("Kills", "0", TL, (30, -136), (180, 48), font=38, bold=True, align="left", color=GOLD),
        text("HeadshotsLabel", "HEADSHOTS", TL, (230, -100), (180, 36), font=24, align="left", color=GREY),
        text("Headshots", "0", TL, (230, -136), (180, 48), font=38, bold=True, align="left", color=GOLD),
    ])


def player_stats():
    """The statistics panel: the editable name (kept by Confirm) under the card with the totals."""
    close = [call(MENU, "closeclickSfX"), call("/Canvas/MainMenu/PlayerStats", "SetActive", False)]
    return image("PlayerStats", PANEL, TL, (40, -440), (440, 300), active=False, extra=[
        back_action(close)], children=[
        text("Title", "PLAYER NAME", TL, (30, -20), (380, 50), font=30, bold=True, align="left"),
        obj("NameField", [rect(TL, (30, -86), (380, 76)), comp("Image", color=[0.12, 0.14, 0.18, 1]),
                          comp("Text", text="", fontSize=38, color=WHITE, alignment="left"),
                          comp("InputField", characterLimit=16)]),
        button("Confirm", "CONFIRM", TL, (30, -190), [call(MENU, "ClosePlayerstats")], size=(180, 80), font=28),
        button("Close", "CLOSE", TL, (230, -190), close, size=(180, 80), font=28, color=[0.3, 0.32, 0.36, 1]),
    ])


def main_menu_panel():
    column = [("Play", "PLAY", [call(MENU, "Play")]),
              ("Settings", "SETTINGS", [call(MENU, "closeclickSfX"), open_settings()]),
              ("Exit", "EXIT", [call(MENU, "ExitGame")])]
    buttons = [button(n, label, CC, (0, -20 - i * 120), calls, size=(440, 100), font=40)
               for i, (n, label, calls) in enumerate(column)]
    links = [("MoreGames", "MORE GAMES", "MoreBtn"), ("RateUs", "RATE US", "Rateus"),
             ("Promoted", "IRONHOLD SIEGE", "VarnokAd")]
    buttons += [button(n, label, BOTTOM, (-460 + i * 460, 70), [call(MENU, op)], size=(420, 80), font=28,
                       color=[0.25, 0.28, 0.34, 1]) for i, (n, label, op) in enumerate(links)]
    # Escape or a controller's B on the main menu asks whether to leave, as the Exit button does.
    return panel("MainMenu", [
        player_card(), player_stats(),
    ] + buttons + [daily_prize_panel("/Canvas/MainMenu")], active=True,  # the prize hides with the main menu
        extra=[back_action([call(MENU, "ExitGame")])])


def loading_bar():
    """Shown for the moment between Play and the shop."""
    return panel("Loadingbar", [
        text("Title", "PREPARING THE ARMOURY", CC, (0, 60), (1200, 90), font=56, bold=True),
        image("Bar", GOLD, CC, (0, -40), (720, 30), fill="horizontal"),
    ], background=DARK)


# ---- mode, level and arena selection ------------------------------------------------------------------

def mode_panel():
    modes = [("Classic", "CLASSIC", "Robot missions", "ClassicMode"),
             ("Zombie", "ZOMBIE", "Survive the dead", "ZombieMode"),
             ("TeamDeathmatch", "TEAM DEATHMATCH", "150 seconds, two teams", "MultiplayerMode")]
    calls = [[call(MENU, op)] for _, _, _, op in modes]
    modes.append(("SecondCampaign", "FROST OUTPOST", "A campaign of 24 missions", None))
    calls.append(campaign2.mode_card(MENU, "/PlayerPreference:playerPreferenceManagerScript"))
    cards = []
    for i, (n, label, line, _) in enumerate(modes):
        b = button(n, label, CC, (-690 + i * 460, 0), calls[i], size=(420, 300), font=34)
        b["children"].append(text("Line", line, (0.5, 0), (0, 40), (400, 40), font=24, color=GREY))
        cards.append(b)
    back = [call(MENU, "MainMenu")]
    return panel("ModeSelection", [
        text("Title", "CHOOSE A MODE", TOP, (0, -110), (1200, 110), font=80, bold=True),
        button("Back", "BACK", BOTTOM, (0, 80), back, color=[0.3, 0.32, 0.36, 1]),
    ] + cards, background=[0.06, 0.08, 0.11, 1], extra=[back_action(back)])


def level_page(panel_path, env_index, env, zombie):
    """The level buttons of one environment, each with its number and the marker of an open level."""
    sel = panel_path + ":LevelSelection"
    buttons = []
    for i in range(LEVELS_PER_ENVIRONMENT):
        col, row = i % 5, i // 5
        b = button("Level %d" % (i + 1), str(i + 1), CC, (-520 + col * 260, 90 - row * 220),
                   [call(sel, "SelectLevel", i + 1)], size=(200, 180), font=64)
        b["children"].append(image("Open", [0.2, 0.85, 0.4, 1], (0.5, 0), (0, 16), (120, 10)))
        buttons.append(b)
    return obj("Environment %d" % (env_index + 1), [rect(CC, (0, -40), (1400, 520))], buttons + [
        text("Name", env["title"].upper() + (" - ZOMBIES" if zombie else ""), TOP, (0, 30), (1200, 60), font=40,
             bold=True)], active=(env_index == 1))


def level_panel(name, zombie):
    path = "/Canvas/" + name
    tab_op = "_SelectZombieEnvironment" if zombie else "_SelectEnvironment"
    tabs = []
    for e, env in enumerate(ENVIRONMENTS):
        t = button("Tab %d" % (e + 1), env["title"].upper(), TOP, (-510 + e * 340, -190),
                   [call(path + ":SelectEnvironment", tab_op, e)], size=(320, 80), font=26)
        t["children"].append(image("Selected", GOLD, (0.5, 0), (0, -8), (320, 8), active=(e == 1)))
        tabs.append(t)
    pages = [level_page(path, e, env, zombie) for e, env in enumerate(ENVIRONMENTS)]
    def per_environment(stem):
        return [[path + "/Environment %d/Level %d%s" % (e + 1, i + 1, stem) for i in range(LEVELS_PER_ENVIRONMENT)]
                for e in range(len(ENVIRONMENTS))]
    btns, marks = per_environment(""), per_environment("/Open")
    fields = {"myAudio": path + ":AudioSource", "LoadingFiller": path + "/LoadingDialog/Bar:Image",
              "LoadingDailog": path + "/LoadingDialog", "ClickSound": clip("click"),
              "levelcompleteimage": picture("level_complete")}
    for e, suffix in enumerate(["", "_2", "_3", "_4"]):
        fields["levelBtns" + suffix] = btns[e]
        fields["unlocktext" + suffix] = marks[e]
    background = obj("Bg", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                            comp("Image", color=[0.55, 0.55, 0.6, 1], sprite=picture("environment_2"))])
    back = [call(path + ":LevelSelection", "BackToMenu")]
    return panel(name, [
        background,
        text("Title", "ZOMBIE MISSIONS" if zombie else "CLASSIC MISSIONS", TOP, (0, -80), (1200, 90), font=64,
             bold=True),
        button("Back", "MENU", BOTTOM, (0, 70), back, color=[0.3, 0.32, 0.36, 1]),
    ] + tabs + pages + [loading_dialog()], extra=[
        comp("AudioSource", clip=clip("click")), back_action(back),
        comp("SelectEnvironment", _selectedmark=[path + "/Tab %d/Selected" % (e + 1) for e in range(4)],
             _environmentlevel=[path + "/Environment %d" % (e + 1) for e in range(4)], Bg=path + "/Bg",
             selectbG=[picture("environment_%d" % (e + 1)) for e in range(4)], clicksound=clip("click")),
        comp("LevelSelection", **fields),
    ])


def arena_panel():
    path = "/Canvas/TDMModeSelection"
    arenas = [button("Arena %d" % (n + 1), env["title"].upper(), CC, (-330 + (n % 2) * 660, 110 - (n // 2) * 220),
                     [call(MENU, "closeclickSfX"), call(path + ":TdmSceneSelection", "SceneSelection", n + 1)],
                     size=(600, 180), font=40) for n, env in enumerate(ENVIRONMENTS)]
    back = [call(MENU, "Mode_Selection")]
    return panel("TDMModeSelection", [
        text("Title", "CHOOSE AN ARENA", TOP, (0, -110), (1200, 110), font=80, bold=True),
        button("Back", "BACK", BOTTOM, (0, 80), back, color=[0.3, 0.32, 0.36, 1]),
    ] + arenas + [loading_dialog()], background=[0.06, 0.08, 0.11, 1], extra=[
        back_action(back),
        comp("TdmSceneSelection", myAudio=clip("click"), LoadingFiller=path + "/LoadingDialog/Bar:Image",
             LoadingDailog=path + "/LoadingDialog"),
    ])


# ---- dialogs ------------------------------------------------------------------------------------------

def body(name, line, y):
    return text(name, line, CC, (0, y), (1000, 60), font=34, color=GREY)


def welcome_panel():
    return dialog("WelcomePanel", "WELCOME, SOLDIER", [
        body("Line1", "Buy guns with the coins you earn in play,", 120),
        body("Line2", "then pick a mode, an environment and a level.", 50),
        body("Line3", "Every win pays coins and opens the next level.", -20),
    ], [button("Start", "LET'S GO", CC, (0, -250), [call(MENU, "welcomepanelHide")], size=(360, 100))],
        extra=[back_action([call(MENU, "welcomepanelHide")])])


def exit_panel():
    no = [call(MENU, "closeclickSfX"), call(MENU, "ExitNo")]
    # Back from the question is "no".
    return dialog("ExitPanel", "LEAVE STEELFALL?", [body("Line", "Your guns and levels are kept.", 60)], [
        button("Yes", "YES", CC, (-200, -220), [call(MENU, "ExitYes")]),
        button("No", "NO", CC, (200, -220), no),
    ], extra=[back_action(no)])


def main_menu():
    menu_fields = {
        "Mainmenu": "/Canvas/MainMenu", "cutscene_live": "/LiveCutscene", "LevelSelection": "/Canvas/LevelSelection",
        "LevelSelection_ZombieMode": "/Canvas/LevelSelection_ZombieMode", "RobotSelection": "/Canvas/RobotSelection",
        "ModeSelection": "/Canvas/ModeSelection", "TDMModeSelection": "/Canvas/TDMModeSelection",
        "ClickSound": clip("click"), "Exitpanel": "/Canvas/ExitPanel", "Loadingbar": "/Canvas/Loadingbar",
        "welcomepanel": "/Canvas/WelcomePanel", "rewardClickSound": clip("coin"), "closeClickSound": clip("click"),
        "PlayerNameText": ["/Canvas/MainMenu/PlayerCard/Name:Text", "/Canvas/MainMenu/PlayerStats/NameField:Text"],
        "Kill": "/Canvas/MainMenu/PlayerCard/Kills:Text", "Headshot": "/Canvas/MainMenu/PlayerCard/Headshots:Text",
        "storeLinks": "settings:store_links",
    }
    return presentation.main_menu_effects({"scene": "MainMenu", "objects": [
        obj("PlayerPreference", [comp("playerPreferenceManagerScript")]),
        obj("Main Camera", [comp("Camera", clearFlags="color", clearColor=[0.08, 0.1, 0.14, 1], fieldOfView=50),
                            comp("AudioListener")], position=(0, 1.5, 0)),
        obj("Sun", [comp("Light", type="directional", color=[1, 0.96, 0.9, 1], intensity=1.1)], rotation=(50, -30, 0)),
        obj("MenuManager", [comp("AudioSource"), comp("MianmenuUimanager", **menu_fields)]),
        # The live background cutscene, which the menu shows with its main panel and hides with it.
        *live_cutscene_objects(),
        obj("Canvas", [comp("Canvas", referenceResolution=[1920, 1080])], [
            # The game's name heads the main menu and the shop; the other screens cover it.
            text("Title", "STEELFALL", TOP, (0, -110), (1000, 140), font=110, bold=True),
            main_menu_panel(), loading_bar(), shop_panel(), mode_panel(),
            level_panel("LevelSelection", zombie=False), level_panel("LevelSelection_ZombieMode", zombie=True),
            arena_panel(), campaign2.level_selection_panel(loading_dialog()), welcome_panel(), exit_panel(),
            settings_panel(),
        ]),
    ]})
