"""The play scene's canvas: the HUD, the crosshair, the gun panel and the in-level dialogs."""
from .blocks import PANEL, button, call, comp, dialog, image, obj, rect, stretch, text
from .player import GUN_MODELS, GUNS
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
    """The in-level weapon panel: one button per gun, shown when owned, with the gun's picture over its
    name; choosing one closes it."""
    sel = "/GunSelection:GamePlayGunSelection"
    buttons = []
    for k, (name, _) in enumerate(GUNS):
        col, row = k % 5, k // 5
        gun = button("Gun %d" % k, name.upper(), (0.5, 0.5), (-400 + col * 200, 60 - row * 150),
                     [call(sel, "SelectWeapon", k + 1)], size=(180, 120), font=26)
        gun["children"] = [
            obj("Picture", [rect((0.5, 0.5), (0, 18), (160, 70)), comp("ModelPicture", model=GUN_MODELS[name])]),
            text("Label", name.upper(), (0.5, 0.5), (0, -38), (180, 40), font=24, bold=True)]
        buttons.append(gun)
    return dialog("GunPanel", "CHOOSE A GUN", buttons, [
        button("Close", "BACK", (0.5, 0.5), (0, -300), [call(sel, "FalseGunselection")]),
    ])


LABEL_GREY = [0.85, 0.85, 0.85, 1]
GOLD = [1, 0.85, 0.2, 1]


def label(name, words, anchor, position, size, font=22, align="center"):
    """The caption of a number the game writes: its own text, so the game's texts stay bare numbers."""
    return text(name, words, anchor, position, size, font=font, align=align, color=LABEL_GREY)


def avatar_face(path, anchor=(0, 0.5), position=(70, 0), size=(100, 100)):
    """The face the player picked on the menu's statistics panel (the first one until then)."""
    faces = ["sprite:avatar_%d" % (i + 1) for i in range(3)]
    return obj("Face", [rect(anchor, position, size), comp("Image", color=[1, 1, 1, 1], sprite=faces[0]),
                        comp("AvatarPicture", pictures=faces, image=path + ":Image")])


def vignette():
    """A red glow at the screen's edges, lit briefly when the player is hurt: soft, fading towards
    the middle, never a wall over the view."""
    red = [0.85, 0.05, 0.03, 0]
    path = "/Canvas/HUD/DamageVignette/"
    glow = obj("Edge", [stretch(), comp("Image", color=red, sprite="sprite:damage_edge", raycastTarget=False)])
    return obj("DamageVignette", [stretch(), comp("DamageVignette", peakAlpha=0.55, edges=[path + "Edge:Image"])],
               [glow])


def hit_marker():
    """Four short white strokes around the aim, shown for a moment on each hit of a fighter."""
    cc = (0.5, 0.5)
    strokes = [obj(n, [rect(cc, (dx * 18, dy * 18), (4, 16)), comp("Image", color=[1, 1, 1, 0.95], raycastTarget=False)],
                   rotation=(0, 0, -45 * dx * dy)) for n, dx, dy in (("TL", -1, 1), ("TR", 1, 1), ("BL", -1, -1),
                                                                    ("BR", 1, -1))]
    return obj("HitMarker", [rect(cc, (0, 0), (60, 60)), comp("HitMarker", mark="/Canvas/HUD/HitMarker/Mark")],
               [obj("Mark", [stretch()], strokes, active=False)])


def weapon_readout():
    """The weapon in hand, the rounds in its magazine and in reserve, at the right-hand column's top."""
    br = (1, 0)
    hud = "/Canvas/HUD/Weapon/"
    return obj("Weapon", [rect(br, (-40, 500), (300, 130)),
                          comp("WeaponReadout", inventory="/Player:WeaponInventory", weaponName=hud + "Name",
                               magazine=hud + "Magazine", reserve=hud + "Reserve")], [
        text("Name", "", (1, 1), (0, 0), (300, 40), font=26, align="right", color=LABEL_GREY),
        text("Magazine", "", br, (-130, 0), (170, 80), font=64, align="right", bold=True),
        text("Reserve", "", br, (0, 6), (120, 56), font=36, align="left", color=LABEL_GREY),
    ])


def hud(extra=()):
    # Corners and edges hold their own groups; the HUD itself fills the screen, so on 4:3 the top row
    # is at the top and on 21:9 the right-hand column at the right.
    tl, tr, bl, br, tc, cc = (0, 1), (1, 1), (0, 0), (1, 0), (0.5, 1), (0.5, 0.5)
    gm, ui = "/GameManager:GameManager", "/UIManager:UIManager"
    return obj("HUD", [stretch()], [
        vignette(),
        # Top left: the coin balance.
        label("CoinsLabel", "COINS", tl, (60, -44), (130, 56), font=28, align="left"),
        text("Coins", "0", tl, (190, -40), (240, 60), font=40, align="left", bold=True, color=GOLD),
        # The pop-up of a kill's coins, next to the balance; it goes again after a moment.
        text("CoinEffect", "+50", tl, (440, -40), (160, 60), font=40, bold=True, color=GOLD, active=False,
             extra=[comp("ShowBriefly", seconds=1.0)]),
        # Top middle: the level and its clock.
        text("LevelNo", "LEVEL: 1", tc, (0, -30), (400, 60), font=40, bold=True),
        text("Clock", "00 : 00", tc, (0, -90), (300, 50), font=34,
             extra=[comp("CalculateTime", myTime=0, timertxt="/Canvas/HUD/Clock")]),
        # Top right: kills of the target, then the pause button in the corner.
        text("Kills", " 0", tr, (-330, -30), (150, 60), font=40, align="right", bold=True),
        text("KillTarget", "0", tr, (-170, -30), (110, 60), font=40, align="left", color=[0.8, 0.8, 0.8, 1]),
        label("KillsLabel", "KILLS", tr, (-330, -90), (150, 36), align="right"),
        label("KillTargetLabel", "TARGET", tr, (-170, -90), (110, 36), align="left"),
        obj("PauseButton", [rect(tr, (-40, -30), (90, 90)), comp("Image", color=[1, 1, 1, 0.6]),
                            comp("Button", onClick=[call(ui, "Pause")])],
            [text("Label", "II", cc, (0, 0), (90, 90), font=40, bold=True)]),
        # Bottom left: health, auto-shoot and the look sensitivity.
        label("HealthLabel", "HEALTH", bl, (60, 104), (200, 36), align="left"),
        image("HealthBarBack", [0.1, 0.1, 0.1, 0.7], bl, (60, 60), (500, 40), children=[
            image("HealthBar", [0.2, 0.85, 0.3, 1], (0, 0.5), (0, 0), (500, 40), fill="horizontal"),
        ]),
        # Auto-shoot: the setting is stored and mirrored in the level play.
        obj("AutoShoot", [rect(bl, (60, 160), (200, 60)), comp("Image", color=[0.1, 0.1, 0.1, 0.6]),
                          comp("Toggle", onValueChanged=[call(gm, "AutoFiring")])],
            [text("Label", "AUTO", cc, (0, 0), (200, 60), font=30)]),
        # The touch-look sensitivity, read from the profile as the level starts.
        label("SensitivityLabel", "LOOK", bl, (60, 250), (110, 40), font=24, align="left"),
        obj("Sensitivity", [rect(bl, (180, 250), (300, 40)), comp("Image", color=[0.1, 0.1, 0.1, 0.6]),
                            comp("Slider", minValue=1, maxValue=10, value=3.5,
                                 onValueChanged=[call("/Canvas/HUD/Sensitivity:TouchController", "TouchUpdate")]),
                            comp("TouchController", _sensitivecontrol="/Player:FpsLook")]),
        # Bottom right, one column clear of the gun in hand: supplies, the medkit, the gun panel, the weapon.
        label("GrenadesLabel", "GRENADES", br, (-120, 30), (180, 50), font=24, align="right"),
        text("Grenades", "0", br, (-40, 30), (70, 50), font=36, align="left", bold=True),
        label("MedkitsLabel", "MEDKITS", br, (-120, 90), (180, 50), font=24, align="right"),
        text("Medkits", "0", br, (-40, 90), (70, 50), font=36, align="left", bold=True),
        obj("MedkitButton", [rect(br, (-40, 160), (120, 120)), comp("Image", color=[0.85, 0.15, 0.15, 0.8]),
                             comp("Button", onClick=[call(gm, "UseHealth")])],
            [text("Label", "+", cc, (0, 0), (120, 120), font=64, bold=True)]),
        # Opens the weapon panel (the level stands still while it is open).
        obj("GunsButton", [rect(br, (-40, 300), (150, 90)), comp("Image", color=[0.2, 0.2, 0.22, 0.8]),
                           comp("Button", onClick=[call("/GunSelection:GamePlayGunSelection", "Gunselection")])],
            [text("Label", "GUNS", cc, (0, 0), (150, 90), font=30, bold=True)]),
        weapon_readout(),
        # Middle: the aim and what shows around it.
        crosshair(),
        hit_marker(),
        obj("DamageIndicator", [stretch(), comp("DamageIndicatorHud", viewer="/Player")]),
        # The reload indicator just under the aim, where the eye is.
        image("Reloading", [1, 1, 1, 0.8], cc, (0, -80), (64, 64), active=False, fill="radial",
              extra=[comp("AudioSource"),
                     comp("ReloadingTime", parentobj="/Canvas/HUD/Reloading", cooldown="/Canvas/HUD/Reloading")]),
        # Hides itself 1.3 s after each showing.
        image("HeadshotImage", [1, 0.2, 0.1, 0.9], cc, (0, 170), (360, 90), active=False,
              extra=[comp("Headshooteffect")],
              children=[text("Label", "HEADSHOT!", cc, (0, 0), (360, 90), font=48, bold=True)]),
        # Medkit notices under the aim, clear of the briefing at the top.
        text("HealthInfo", "No medkit left", cc, (0, -180), (700, 60), font=36, active=False),
        text("AlreadyEnoughHealth", "Health is high enough", cc, (0, -180), (700, 60), font=36, active=False),
        obj("HealthEffect", [stretch(), comp("Image", color=[0.2, 1, 0.3, 0.25], raycastTarget=False)], active=False),
        # The briefing, under the top row and above the aim.
        image("AvatarBox", PANEL, tc, (0, -160), (900, 140), active=False, children=[
            avatar_face("/Canvas/HUD/AvatarBox/Face"),
            text("AvatarBoxText", "", cc, (60, 0), (740, 120), font=38),
        ]),
    ] + list(extra))


MUSIC_VOLUME_SLIDER = "/Canvas/PauseDialog/MusicVolume"
# The music setting sits on the scene's music object, active from the start: the slider shows the
# stored volume as soon as the scene starts, not only once the pause dialog first opens.
MUSIC_SETTING = "/Music:menuSettingManagerScript"


def music_setting_component():
    return comp("menuSettingManagerScript", musicSlider=MUSIC_VOLUME_SLIDER, audioSourcesUsed=["/Music"],
                preferenceManager="/PlayerPreference")


def music_setting():
    """The pause dialog's music volume: stored in the profile and applied to the scene's music."""
    return obj("MusicVolume", [
        rect((0.5, 0.5), (60, 60), (600, 50)), comp("Image", color=[0.1, 0.1, 0.1, 0.6]),
        comp("Slider", minValue=0, maxValue=1, value=0.7, onValueChanged=[call(MUSIC_SETTING, "SetmusicValue")]),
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
        # Label and number side by side about the middle, a gap between them.
        y = 150 - i * 90
        stats.append(text(label.capitalize() + "Label", label, (0.5, 0.5), (-200, y), (360, 80), font=40,
                          align="right", color=LABEL_GREY))
        stats.append(text(field, "0", (0.5, 0.5), (200, y), (360, 80), font=44, align="left", bold=True))
    win = dialog("WinDialog", "LEVEL COMPLETE", stats, [
        button("Next", "NEXT", (0.5, 0.5), row(0, 3), [call(ui, "NextLevel")]),
        button("Restart", "RESTART", (0.5, 0.5), row(1, 3), [call(ui, "Restart")]),
        button("Menu", "MENU", (0.5, 0.5), row(2, 3), [call(ui, "Menu")]),
    ])
    lose = dialog("LoseDialog", "LEVEL FAILED", [
        text("Hint", "You were taken down. Grab a medkit when health runs low, and try again.", (0.5, 0.5),
             (0, 40), (900, 120), font=36, color=LABEL_GREY)], [
        button("Restart", "RESTART", (0.5, 0.5), row(0, 2), [call(ui, "Restart")]),
        button("Menu", "MENU", (0.5, 0.5), row(1, 2), [call(ui, "Menu")]),
    ])
    return obj("Canvas", [comp("Canvas", referenceResolution=[1920, 1080])], [
        hud(hud_extra), pause, win, lose, gun_panel(),
        *win_screen_overlays(),
        text("WinnerWinner", "VICTORY!", (0.5, 0.5), (0, 120), (1400, 200), font=110, bold=True,
             color=[1, 0.85, 0.2, 1], active=False),
        obj("LoadingDialog", [stretch(), comp("Image", color=[0, 0, 0, 1])], active=False,
            children=[text("Label", "LOADING...", (0.5, 0.5), (0, 0), (800, 100), font=56)]),
    ] + list(extra))
