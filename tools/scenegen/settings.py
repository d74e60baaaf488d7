"""The settings panel, one piece a menu scene places on its canvas: an always-active "Settings" object
that applies the stored settings as the scene starts, holding the panel, shown by `open_settings()`,
and the touch layout editor opened from it."""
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


def _slider(path, method, low, high, value, at=ROW_WIDGET, width=520, name="Slider"):
    return obj(name, [rect(CC, at, (width, 50)), comp("Image", color=[0, 0, 0, 0]),
                          comp("Slider", minValue=low, maxValue=high, value=value,
                               onValueChanged=[call(path, method)])])


def _toggle(path, method):
    return obj("Toggle", [rect(CC, (-40, 0), (64, 64)), comp("Image", color=[0.32, 0.34, 0.4, 1]),
                          comp("Toggle", onValueChanged=[call(path, method)])])


def _touch_layout_panel(root):
    """Full screen over a dimmed view, the controls drawn by the window on top; the tool bar sits
    at the top middle, clear of the default controls at every aspect."""
    tl = root + ":TouchLayoutPanel"
    done = [call(tl, "Done"), open_settings(root)]
    row = lambda y, label, method, low, high, value: [
        text(label.title() + "Label", label, CC, (-380, y), (200, 60), font=30, align="right", color=GREY),
        _slider(tl, method, low, high, value, at=(-40, y), width=420, name=label.title()),
    ]
    bar = image("Bar", DIALOG, (0.5, 1), (0, -20), (1000, 310), children=[
        text("Title", "TOUCH LAYOUT", CC, (0, 115), (960, 60), font=44, bold=True),
        text("Selected", "MOVE STICK", CC, (0, 62), (960, 44), font=30, color=[1, 0.82, 0.2, 1]),
    ] + row(0, "SIZE", "SetSize", 0.5, 2, 1) + row(-70, "OPACITY", "SetOpacity", 0.1, 1, 0.5) + [
        button("Reset", "RESET", CC, (350, 0), [call(tl, "Reset")], size=(220, 60), font=28),
        button("Done", "DONE", CC, (350, -70), done, size=(220, 60), font=28),
        text("Hint", "DRAG A CONTROL TO MOVE IT, PINCH OR SCROLL TO SIZE IT", CC, (0, -128), (960, 36), font=22,
             color=GREY),
    ])
    return obj("TouchLayoutPanel", [stretch(), comp("Image", color=[0, 0, 0, 0.6]), back_action(done)], [bar],
               active=False)


def open_settings(root="/Canvas/Settings"):
    """The call a menu button binds to open the panel."""
    return call(root + ":SettingsPanel", "Open")


def settings_panel(root="/Canvas/Settings", music_sources=()):
    """`root`: where the piece will sit in the scene; `music_sources`: the objects whose audio source
    plays the scene's music (the music slider sets their volume)."""
    sp = root + ":SettingsPanel"
    path = root + "/SettingsPanel"
    rows = [
        _row("Look", "LOOK SENSITIVITY", 300, _slider(sp, "SetLookSensitivity", 1, 10, 3.5)),
        _row("Music", "MUSIC VOLUME", 220, _slider(root + ":menuSettingManagerScript", "SetmusicValue", 0, 1, 0)),
        _row("Sound", "SOUND EFFECTS", 140, _slider(sp, "SetSoundVolume", 0, 1, 1)),
        _row("Invert", "INVERT LOOK", 60, _toggle(sp, "SetInvertLook")),
        _row("FieldOfView", "FIELD OF VIEW", -20, _slider(sp, "SetFieldOfView", 50, 100, 65), [
            text("Value", "65", CC, (510, 0), (100, 70), font=34, align="left")]),
        obj("Quality", [rect(CC, (0, -100), (1100, 80))], [
            text("Label", "GRAPHICS", CC, ROW_LABEL, (420, 70), font=34, align="right", color=GREY),
        ] + [button(name, name.upper(), CC, (-50 + i * 140, 0), [call(sp, "SetGraphicsQuality", i + 1)],
                    size=(130, 64), font=24) for i, name in enumerate(["Low", "Medium", "High", "Auto"])] + [
            text("Value", "HIGH", CC, (560, 0), (180, 70), font=30, align="left")]),
        _row("Fullscreen", "FULL SCREEN", -180, _toggle(sp, "SetFullscreen")),
        # Shown only where a gyroscope reports: the toggle, then how far the view turns (tenths).
        _row("Gyro", "GYRO AIM", -260, _toggle(sp, "SetGyroAim"),
             [_slider(sp, "SetGyroSensitivity", 1, 30, 10, at=(260, 0), width=400)]),
    ]
    close = [call(sp, "Close")]
    r = lambda row, child="Slider", kind="Slider": "%s/%s/%s:%s" % (path, row, child, kind)
    panel = image("SettingsPanel", DIALOG, CC, (0, 0), (1200, 940), active=False, extra=[
        # Escape or a controller's B closes the panel, as its button does.
        back_action(close),
    ], children=[text("Title", "SETTINGS", (0.5, 1), (0, -35), (1000, 90), font=60, bold=True)] + rows + [
        button("TouchLayout", "TOUCH LAYOUT", CC, (-180, -365), close + [call(root + ":TouchLayoutPanel", "Open")],
               size=(330, 90), font=30),
        button("Close", "BACK", CC, (180, -365), close, color=BUTTON),
    ])
    return obj(root.rsplit("/", 1)[1], [
        stretch(),
        comp("SettingsPanel", panel=path, lookSensitivity=r("Look"), soundVolume=r("Sound"),
             invertLook=r("Invert", "Toggle", "Toggle"), fieldOfView=r("FieldOfView"),
             fieldOfViewText=r("FieldOfView", "Value", "Text"), qualityText=r("Quality", "Value", "Text"),
             fullscreen=r("Fullscreen", "Toggle", "Toggle"), fullscreenRow=path + "/Fullscreen",
             gyroAim=r("Gyro", "Toggle", "Toggle"), gyroSensitivity=r("Gyro"), gyroRow=path + "/Gyro"),
        comp("TouchLayoutPanel", panel=root + "/TouchLayoutPanel", sizeSlider=root + "/TouchLayoutPanel/Bar/Size:Slider",
             opacitySlider=root + "/TouchLayoutPanel/Bar/Opacity:Slider",
             selectedText=root + "/TouchLayoutPanel/Bar/Selected:Text"),
        comp("menuSettingManagerScript", musicSlider=path + "/Music/Slider", audioSourcesUsed=list(music_sources),
             preferenceManager="/PlayerPreference"),
    ], [panel, _touch_layout_panel(root)])
