"""The start-up scenes: the one-time statistics question, then the player's name and the main menu load."""
from .blocks import DIALOG, button, call, clip, comp, image, obj, rect, text

CC = (0.5, 0.5)
NAME_LIMIT = 20  # bytes of UTF-8 (20 Latin letters): fits the name box and the menu's name label


def _camera():
    return obj("Main Camera", [comp("Camera", clearFlags="color", clearColor=[0.06, 0.08, 0.11, 1]),
                               comp("AudioListener")])


def _logo(active=True):
    return obj("Logo", [rect(CC, (0, 200), (1200, 240))], [
        text("Title", "STEELFALL", CC, (0, 20), (1200, 200), font=140, bold=True),
        image("Rule", [0.95, 0.7, 0.15, 1], CC, (0, -90), (700, 8)),
    ], active=active)


def starting_scene(next_scene_index):
    """The question, shown once until it is answered Yes."""
    ss = "/StartingScene:StartingScene"
    question = image("Question", DIALOG, CC, (0, -140), (1300, 560), active=False, children=[
        text("Title", "PLAY STATISTICS", (0.5, 1), (0, -60), (1200, 90), font=56, bold=True),
        text("Body", "May Steelfall keep anonymous statistics of your play (levels started, won and lost) "
             "in a file on this device? They help balance the levels. Nothing leaves the device.",
             CC, (0, 30), (1160, 220), font=36),
        button("Yes", "YES", CC, (-220, -180), [call(ss, "Yes")]),
        button("No", "NO", CC, (220, -180), [call(ss, "No")], color=[0.3, 0.32, 0.36, 1]),
    ])
    return {"scene": "StartUp", "objects": [
        obj("StartingScene", [comp("StartingScene", dialogue="/Canvas/Question", nextSceneIndex=next_scene_index)]),
        obj("PlayerPreference", [comp("playerPreferenceManagerScript")]),
        _camera(),
        obj("Canvas", [comp("Canvas", referenceResolution=[1920, 1080])], [_logo(), question]),
    ]}


def splash_scene():
    """The name box on the first run; the logo and the loading indicator while the main menu loads."""
    si = "/SplashInitializer:SplashInitializer"
    name_box = image("NameBox", DIALOG, CC, (0, -100), (1200, 520), active=False, children=[
        text("Title", "YOUR NAME", (0.5, 1), (0, -60), (1100, 90), font=56, bold=True),
        text("Hint", "Leave it empty for a name of our choosing.", CC, (0, 90), (1100, 60), font=30,
             color=[0.8, 0.8, 0.8, 1]),
        obj("NameField", [rect(CC, (0, -10), (800, 100)), comp("Image", color=[0.92, 0.93, 0.95, 1]),
                          comp("Text", text="", fontSize=48, color=[0.08, 0.08, 0.1, 1], alignment="left"),
                          comp("InputField", characterLimit=NAME_LIMIT, focusOnOpen=True)]),
        button("Confirm", "CONFIRM", CC, (0, -160), [call(si, "SelectName")]),
    ])
    loading = obj("Loading", [rect(CC, (0, -250), (600, 120))], [
        text("Label", "LOADING...", CC, (0, 20), (600, 70), font=44),
        image("Bar", [0.95, 0.7, 0.15, 1], CC, (0, -40), (400, 12)),
    ], active=False)
    return {"scene": "Splash", "objects": [
        obj("SplashInitializer", [comp("SplashInitializer", NameBox="/Canvas/NameBox",
                                       NameField="/Canvas/NameBox/NameField:InputField",
                                       SFXPlayer="/SFXPlayer:AudioSource", ClickSound=clip("click"),
                                       logo="/Canvas/Logo", loading="/Canvas/Loading")]),
        obj("PlayerPreference", [comp("playerPreferenceManagerScript")]),
        obj("SFXPlayer", [comp("AudioSource")]),
        _camera(),
        obj("Canvas", [comp("Canvas", referenceResolution=[1920, 1080])], [_logo(active=False), name_box, loading]),
    ]}


def startup_documents(build_list):
    """The two start-up scenes; the question leads to the name step by its build index."""
    return {"scenes/StartUp.json": starting_scene(build_list.index("Splash")), "scenes/Splash.json": splash_scene()}
