"""The settings panel, one piece a menu scene places on its canvas: an always-active "Settings" object
that applies the stored settings as the scene starts, holding the panel, shown by `open_settings()`."""
from .blocks import BUTTON, DIALOG, back_action, button, call, comp, image, obj, rect, stretch, text

CC = (0.5, 0.5)
ROW_LABEL = (-330, 0)
ROW_WIDGET = (200, 0)
GREY = [0.85, 0.85, 0.85, 1]


def _row(name, label, y, widget, extra_children=()):
    return obj(name, [rect(CC, (0, y), (1100, 80))], [
        text("Label", label, CC, ROW_LABEL, (420, 70), font=34, align="right", color=GREY),
        widget,
    ] + list(extra_children))


def _slider(path, method, low, high, value):
    return obj("Slider", [rect(CC, ROW_WIDGET, (520, 50)), comp("Image", color=[0, 0, 0, 0]),
                          comp("Slider", minValue=low, maxValue=high, value=value,
                               onValueChanged=[call(path, method)])])


def _toggle(path, method):
    return obj("Toggle", [rect(CC, (-40, 0), (64, 64)), comp("Image", color=[0.32, 0.34, 0.4, 1]),
                          comp("Toggle", onValueChanged=[call(path, method)])])


def open_settings(root="/Canvas/Settings"):
    """The call a menu button binds to open the panel."""
    return call(root + ":SettingsPanel", "Open")


def settings_panel(root="/Canvas/Settings", music_sources=()):
    """`root`: where the piece will sit in the scene; `music_sources`: the objects whose audio source
    plays the scene's music (the music slider sets their volume)."""
    sp = root + ":SettingsPanel"
    path = root + "/SettingsPanel"
    rows = [
        _row("Look", "LOOK SENSITIVITY", 250, _slider(sp, "SetLookSensitivity", 1, 10, 3.5)),
        _row("Music", "MUSIC VOLUME", 160, _slider(root + ":menuSettingManagerScript", "SetmusicValue", 0, 1, 0)),
        _row("Sound", "SOUND EFFECTS", 70, _slider(sp, "SetSoundVolume", 0, 1, 1)),
        _row("Invert", "INVERT LOOK", -20, _toggle(sp, "SetInvertLook")),
        _row("FieldOfView", "FIELD OF VIEW", -110, _slider(sp, "SetFieldOfView", 50, 100, 65), [
            text("Value", "65", CC, (510, 0), (100, 70), font=34, align="left")]),
        obj("Quality", [rect(CC, (0, -200), (1100, 80))], [
            text("Label", "GRAPHICS", CC, ROW_LABEL, (420, 70), font=34, align="right", color=GREY),
        ] + [button(name, name.upper(), CC, (-50 + i * 140, 0), [call(sp, "SetGraphicsQuality", i + 1)],
                    size=(130, 64), font=24) for i, name in enumerate(["Low", "Medium", "High", "Auto"])] + [
            text("Value", "HIGH", CC, (560, 0), (180, 70), font=30, align="left")]),
        _row("Fullscreen", "FULL SCREEN", -290, _toggle(sp, "SetFullscreen")),
    ]
    close = [call(sp, "Close")]
    r = lambda row, child="Slider", kind="Slider": "%s/%s/%s:%s" % (path, row, child, kind)
    panel = image("SettingsPanel", DIALOG, CC, (0, 0), (1200, 900), active=False, extra=[
        # Escape or a controller's B closes the panel, as its button does.
        back_action(close),
    ], children=[text("Title", "SETTINGS", (0.5, 1), (0, -60), (1000, 90), font=60, bold=True)] + rows + [
        button("Close", "BACK", CC, (0, -380), close, color=BUTTON),
    ])
    return obj(root.rsplit("/", 1)[1], [
        stretch(),
        comp("SettingsPanel", panel=path, lookSensitivity=r("Look"), soundVolume=r("Sound"),
             invertLook=r("Invert", "Toggle", "Toggle"), fieldOfView=r("FieldOfView"),
             fieldOfViewText=r("FieldOfView", "Value", "Text"), qualityText=r("Quality", "Value", "Text"),
             fullscreen=r("Fullscreen", "Toggle", "Toggle"), fullscreenRow=path + "/Fullscreen"),
        comp("menuSettingManagerScript", musicSlider=path + "/Music/Slider", audioSourcesUsed=list(music_sources),
             preferenceManager="/PlayerPreference"),
    ], [panel])
