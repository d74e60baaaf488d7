"""The play scene's canvas: the HUD, the crosshair, the gun panel and the in-level dialogs."""
from .blocks import PANEL, button, call, comp, dialog, image, obj, rect, text
from .player import GUNS
from .rewards import win_screen_overlays


IDLE_GREY = [0.8667, 0.8667, 0.8667, 0.6706]  # "#DDDDDDAB", the crosshair's own idle colour


def crosshair():
    """The aiming mark: four bars that turn red on a body part, and four corner marks shown then."""
    cc = (0.5, 0.5)
    bars = [image(n, IDLE_GREY, cc, pos, size) for n, pos, size in (
        ("Top", (0, 16), (4, 16)), ("Bottom", (0, -16), (4, 16)), ("Left", (-16, 0), (16, 4)),
        ("Right", (16, 0), (16, 4)))]
    marks = [image("Mark " + n, [1, 0, 0, 1], cc, pos, (8, 8)) for n, pos in (
        ("TL", (-26, 26)), ("TR", (26, 26)), ("BL", (-26, -26)), ("BR", (26, -26)))]
    path = "/Canvas/HUD/Crosshair/"
    return obj("Crosshair", [
        rect(cc, (0, 0), (4, 4)),
        # The centre dot; while this image is enabled the bars show.
        comp("Image", color=IDLE_GREY),
        comp("Animator", bools=["Walk"], triggers=["shoot"]),
        comp("CrosshairCOntroller", Cam="/Player/MainCamera:Camera", controller="/Player:FpsInput",
             crosshairobj=[path + b["name"] for b in bars], shootcrosshairobj=[path + m["name"] for m in marks]),
    ], bars + marks)


def gun_panel():
    """The in-level weapon panel: one button per gun, shown when owned; choosing one closes it."""
    sel = "/GunSelection:GamePlayGunSelection"
    buttons = []
    for k, (name, _) in enumerate(GUNS):
        col, row = k % 5, k // 5
        buttons.append(button("Gun %d" % k, name.upper(), (0.5, 0.5), (-400 + col * 200, 60 - row * 150),
                              [call(sel, "SelectWeapon", k + 1)], size=(180, 120), font=26))
    return dialog("GunPanel", "CHOOSE A GUN", buttons, [
        button("Close", "BACK", (0.5, 0.5), (0, -300), [call(sel, "FalseGunselection")]),
    ])


def hud(extra=()):
    tl, tr, bl, br, tc, cc = (0, 1), (1, 1), (0, 0), (1, 0), (0.5, 1), (0.5, 0.5)
    gm, ui = "/GameManager:GameManager", "/UIManager:UIManager"
    return obj("HUD", [rect((0, 0), (0, 0), (1920, 1080))], [
        text("Coins", "0", tl, (60, -40), (300, 60), font=40, align="left", bold=True,
             color=[1, 0.85, 0.2, 1]),
        text("Kills", " 0", tr, (-260, -40), (160, 60), font=40, align="right", bold=True),
        text("KillTarget", "0", tr, (-60, -40), (160, 60), font=40, align="left",
             color=[0.8, 0.8, 0.8, 1]),
        text("LevelNo", "LEVEL: 1", tc, (0, -40), (400, 60), font=40, bold=True),
        text("Clock", "00 : 00", tc, (0, -100), (300, 50), font=34,
             extra=[comp("CalculateTime", myTime=0, timertxt="/Canvas/HUD/Clock")]),
        text("Grenades", "0", br, (-420, 60), (120, 60), font=36),
        text("GrenadesLabel", "GRENADES", br, (-420, 20), (200, 40), font=22, color=[0.85, 0.85, 0.85, 1]),
        text("Medkits", "0", br, (-260, 60), (120, 60), font=36),
        text("MedkitsLabel", "MEDKITS", br, (-260, 20), (200, 40), font=22, color=[0.85, 0.85, 0.85, 1]),
        text("KillsLabel", "KILLS", tr, (-260, -90), (160, 40), font=22, align="right",
             color=[0.85, 0.85, 0.85, 1]),
        text("KillTargetLabel", "TARGET", tr, (-60, -90), (160, 40), font=22, align="left",
             color=[0.85, 0.85, 0.85, 1]),
        image("HealthBarBack", [0.1, 0.1, 0.1, 0.7], bl, (60, 60), (500, 40), children=[
            image("HealthBar", [0.2, 0.85, 0.3, 1], (0, 0.5), (0, 0), (500, 40), fill="horizontal"),
        ]),
        crosshair(),
        obj("DamageIndicator", [rect(cc, (0, 0), (1920, 1080)),
                                comp("DamageIndicatorHud", viewer="/Player")]),
        obj("PauseButton", [rect(tr, (-60, -120), (90, 90)), comp("Image", color=[1, 1, 1, 0.6]),
                            comp("Button", onClick=[call(ui, "Pause")])],
            [text("Label", "II", cc, (0, 0), (90, 90), font=40, bold=True)]),
        obj("MedkitButton", [rect(br, (-260, 140), (120, 120)), comp("Image", color=[0.85, 0.15, 0.15, 0.8]),
                             comp("Button", onClick=[call(gm, "UseHealth")])],
            [text("Label", "+", cc, (0, 0), (120, 120), font=64, bold=True)]),
        # Auto-shoot: the setting is stored and mirrored in the level play.
        obj("AutoShoot", [rect(bl, (60, 140), (200, 60)), comp("Image", color=[0.1, 0.1, 0.1, 0.6]),
                          comp("Toggle", onValueChanged=[call(gm, "AutoFiring")])],
            [text("Label", "AUTO", cc, (0, 0), (200, 60), font=30)]),
        # The touch-look sensitivity, read from the profile as the level starts.
        obj("Sensitivity", [rect(bl, (60, 220), (300, 40)), comp("Image", color=[0.1, 0.1, 0.1, 0.6]),
                            comp("Slider", minValue=1, maxValue=10, value=3.5,
                                 onValueChanged=[call("/Canvas/HUD/Sensitivity:TouchController", "TouchUpdate")]),
                            comp("TouchController", _sensitivecontrol="/Player:FpsLook")],
            [text("Label", "LOOK", (0, 0.5), (-70, 0), (120, 40), font=24)]),
        # Opens the weapon panel (the level stands still while it is open).
        obj("GunsButton", [rect(br, (-100, 300), (150, 90)), comp("Image", color=[0.2, 0.2, 0.22, 0.8]),
                           comp("Button", onClick=[call("/GunSelection:GamePlayGunSelection", "Gunselection")])],
            [text("Label", "GUNS", cc, (0, 0), (150, 90), font=30, bold=True)]),
        image("Reloading", [1, 1, 1, 0.8], cc, (0, -90), (80, 80), active=False, fill="radial",
              extra=[comp("AudioSource"),
                     comp("ReloadingTime", parentobj="/Canvas/HUD/Reloading", cooldown="/Canvas/HUD/Reloading")]),
        # Hides itself 1.3 s after each showing.
        image("HeadshotImage", [1, 0.2, 0.1, 0.9], cc, (0, 160), (360, 90), active=False,
              extra=[comp("Headshooteffect")],
              children=[text("Label", "HEADSHOT!", cc, (0, 0), (360, 90), font=48, bold=True)]),
        text("CoinEffect", "+50", tl, (380, -40), (160, 60), font=40, bold=True, color=[1, 0.85, 0.2, 1],
             active=False),
        text("HealthInfo", "No medkit left", cc, (0, 260), (700, 60), font=36, active=False),
        text("AlreadyEnoughHealth", "Health is high enough", cc, (0, 260), (700, 60), font=36, active=False),
        image("HealthEffect", [0.2, 1, 0.3, 0.25], (0, 0), (0, 0), (1920, 1080), active=False),
        image("AvatarBox", PANEL, tc, (0, -200), (900, 140), active=False, children=[
            text("AvatarBoxText", "", cc, (0, 0), (860, 120), font=38),
        ]),
    ] + list(extra))


def music_setting():
    """The pause dialog's music volume: stored in the profile and applied to the scene's music."""
    path = "/Canvas/PauseDialog/MusicVolume"
    return obj("MusicVolume", [
        rect((0.5, 0.5), (60, 60), (600, 50)), comp("Image", color=[0.1, 0.1, 0.1, 0.6]),
        comp("Slider", minValue=0, maxValue=1, value=0.7,
             onValueChanged=[call(path + ":menuSettingManagerScript", "SetmusicValue")]),
        comp("menuSettingManagerScript", musicSlider=path, audioSourcesUsed=["/Music"],
             preferenceManager="/PlayerPreference"),
    ], [text("Label", "MUSIC", (0, 0.5), (-220, 0), (200, 50), font=34, align="right", bold=True)])


def canvas(hud_extra=(), extra=()):
    ui = "/UIManager:UIManager"
    row = lambda i, n: (-360 + i * 360 if n == 3 else -200 + i * 400, -300)
    pause = dialog("PauseDialog", "PAUSED", [music_setting()], [
        button("Resume", "RESUME", (0.5, 0.5), row(0, 3), [call(ui, "Resume")]),
        button("Restart", "RESTART", (0.5, 0.5), row(1, 3), [call(ui, "Restart")]),
        button("Menu", "MENU", (0.5, 0.5), row(2, 3), [call(ui, "Menu")]),
    ])
    stats = []
    for i, (label, field) in enumerate([("COINS", "levelcompletescore"), ("KILLS", "levelcompletekill"),
                                        ("HEADSHOTS", "levelcompleteheadshot")]):
        y = 120 - i * 110
        stats.append(text(label.capitalize() + "Label", label, (0.5, 0.5), (-180, y), (360, 80), font=40,
                          align="right"))
        stats.append(text(field, "0", (0.5, 0.5), (180, y), (360, 80), font=44, align="left", bold=True))
    win = dialog("WinDialog", "LEVEL COMPLETE", stats, [
        button("Next", "NEXT", (0.5, 0.5), row(0, 3), [call(ui, "NextLevel")]),
        button("Restart", "RESTART", (0.5, 0.5), row(1, 3), [call(ui, "Restart")]),
        button("Menu", "MENU", (0.5, 0.5), row(2, 3), [call(ui, "Menu")]),
    ])
    lose = dialog("LoseDialog", "LEVEL FAILED", [], [
        button("Restart", "RESTART", (0.5, 0.5), row(0, 2), [call(ui, "Restart")]),
        button("Menu", "MENU", (0.5, 0.5), row(1, 2), [call(ui, "Menu")]),
    ])
    return obj("Canvas", [comp("Canvas", referenceResolution=[1920, 1080])], [
        hud(hud_extra), pause, win, lose, gun_panel(),
        *win_screen_overlays(),
        text("WinnerWinner", "VICTORY!", (0.5, 0.5), (0, 120), (1400, 200), font=110, bold=True,
             color=[1, 0.85, 0.2, 1], active=False),
        image("LoadingDialog", [0, 0, 0, 1], (0, 0), (0, 0), (1920, 1080), active=False,
              children=[text("Label", "LOADING...", (0.5, 0.5), (0, 0), (800, 100), font=56)]),
    ] + list(extra))
