"""The introduction of the second environment ("Cutscene") and the live background behind the main menu."""
from .blocks import PANEL, button, call, comp, image, obj, rect, stretch, text

CC = (0.5, 0.5)
HALL = {"floor": [0.28, 0.29, 0.31, 1], "wall": [0.6, 0.62, 0.66, 1], "accent": [0.85, 0.62, 0.1, 1]}

# Stage lengths in seconds of game time: the opening, the slow-motion look, the line; the last
# stage lasts as long as the third (the fourth number is kept for a designer, never waited on).
INTRO_TIMES = [2.5, 2.0, 3.0, 3.0]
LIVE_TIMES = [2.0, 2.0, 3.0, 2.0]
LIVE_PARTICLE_TIMES = [1.0, 2.0, 2.0]


def _box(name, color, position, size, yaw=0, emission=None, material=None):
    fields = {"shape": "box", "color": color}
    if emission:
        fields["emission"] = emission
    if material:
        fields["material"] = material
    return obj(name, [comp("MeshRenderer", **fields)], position=position, rotation=(0, yaw, 0), scale=size)


def _figure(name, model, color, position, yaw, active=True):
    return obj(name, [comp("MeshRenderer", shape=model, color=color)], position=position, rotation=(0, yaw, 0),
               active=active)


def _camera(name, position, rotation, active=False, tag=None):
    return obj(name, [comp("Camera", fieldOfView=55, far=300, clearFlags="sky")], active=active,
               position=position, rotation=rotation, tag=tag)


def _lighting():
    return [
        obj("Directional Light", [comp("Light", type="directional", color=[1, 0.96, 0.88, 1], intensity=1.1)],
            rotation=(60, 20, 0)),
        obj("Sky", [comp("SkyMaterial", top=[0.25, 0.33, 0.45, 1], horizon=[0.6, 0.62, 0.66, 1],
                         bottom=[0.25, 0.25, 0.25, 1], fog=True, fogColor=[0.6, 0.62, 0.66, 1], fogStart=30,
                         fogEnd=140),
                    comp("Skybox", material="/Sky:SkyMaterial")]),
    ]


def _hall_shot():
    """Shot 1: the hall's floor where the robots are marched out, column by column."""
    robots = [_figure("Robot %d" % (i * 3 + j), "robot", [0.3, 0.3, 0.32, 1], (-4 + j * 4, 0, 6 + i * 4), 180)
              for i in range(3) for j in range(3)]
    pillars = [_box("Pillar %d" % k, HALL["wall"], (x, 3, z), (1.5, 6, 1.5), material="panels") for k, (x, z) in
               enumerate([(-9, 4), (9, 4), (-9, 16), (9, 16)])]
    return obj("HallShot", children=[_box("Floor", HALL["floor"], (0, -0.5, 10), (40, 1, 40), material="concrete")] + pillars + robots,
               active=False)


def _line_shot():
    """Shot 2: the assembly line, sparks at the welders, half-built robots on the belt."""
    belt = _box("Belt", [0.3, 0.3, 0.32, 1], (0, 0.5, 10), (3, 1, 30), material="rust")
    parts = [_figure("Frame %d" % k, "robot", [0.5, 0.5, 0.52, 1], (0, 1, 2 + k * 5), 90) for k in range(5)]
    welders = [obj("Welder %d" % k, [comp("ParticleSystem", preset="sparks", looping=True)],
                   position=(1.6 * (1 if k % 2 else -1), 2, 4 + k * 6)) for k in range(4)]
    lamps = [_box("Lamp %d" % k, HALL["accent"], (0, 7, k * 8), (8, 0.3, 0.6), emission=[1, 0.7, 0.2, 0.8])
             for k in range(4)]
    return obj("LineShot", children=[_box("Floor", HALL["floor"], (0, -0.5, 10), (40, 1, 40), material="concrete"), belt] + parts +
               welders + lamps, active=False)


def _captions():
    style = dict(font=44, bold=True)
    return [
        image("Caption1", PANEL, (0.5, 0), (0, 140), (1500, 150), active=False, children=[
            text("Text", "THE ASSEMBLY HALL: every robot you have fought was built here.", CC, (0, 0), (1440, 130),
                 **style)]),
        image("Caption2", PANEL, (0.5, 0), (0, 300), (1500, 150), active=False, children=[
            text("Text", "Fight through the hall, level by level, and shut the lines down.", CC, (0, 0),
                 (1440, 130), **style)]),
    ]


def cutscene_scene():
    cc = "/Cutscenecontroller:Cutscenecontroller"
    loading = obj("LoadingDialog", [stretch(), comp("Image", color=[0, 0, 0, 0.9])], active=False, children=[
        text("Label", "LOADING...", CC, (0, 60), (800, 100), font=56),
        image("BarBack", [0.2, 0.2, 0.22, 1], CC, (0, -40), (800, 24), children=[
            image("Bar", [0.95, 0.7, 0.15, 1], (0, 0.5), (0, 0), (800, 24), fill="horizontal"),
        ]),
    ])
    cameras = [
        _camera("CamWide", (0, 6, -12), (18, 0, 0)),
        _camera("CamSlow", (-6, 2.5, -2), (6, 25, 0)),
        _camera("CamLine", (6, 5, -4), (22, -20, 0)),
        _camera("CamClose", (-3, 2.2, 6), (10, 35, 0)),
    ]
    return {"scene": "Cutscene", "objects": [
        obj("Cutscenecontroller", [comp("Cutscenecontroller", cutscene=["/HallShot", "/LineShot"],
                                        cutscene_cam=["/" + c["name"] for c in cameras], time=INTRO_TIMES,
                                        LoadingDailog="/Canvas/LoadingDialog",
                                        LoadingFiller="/Canvas/LoadingDialog/BarBack/Bar:Image",
                                        textpart=["/Canvas/Caption1", "/Canvas/Caption2"])]),
        obj("PlayerPreference", [comp("playerPreferenceManagerScript")]),
        obj("AudioListener", [comp("AudioListener")]),
    ] + _lighting() + cameras + [
        _hall_shot(),
        _line_shot(),
        obj("Canvas", [comp("Canvas", referenceResolution=[1920, 1080])], _captions() + [
            button("Skip", "SKIP", (1, 1), (-200, -90), [call(cc, "Skip")], size=(260, 90), color=[0.3, 0.32, 0.36, 1]),
            loading,
        ]),
    ]}


def live_cutscene_objects():
    """The looping background behind the main menu: one root object, "LiveCutscene", with its own camera
    (tagged MainCamera, so it is the one drawn while the background shows) and everything it moves."""
    root = "/LiveCutscene/"
    effects = [
        obj("Sparks", [comp("ParticleSystem", preset="sparks", looping=True)], position=(-3, 1.5, 8), active=False),
        obj("Blast", [comp("ParticleSystem", preset="explosion", looping=True)], position=(4, 1, 14), active=False),
        obj("Muzzle", [comp("ParticleSystem", preset="muzzle", looping=True)], position=(-3.2, 1.5, 5.6), active=False),
    ]
    set_pieces = [
        _box("Ground", [0.5, 0.49, 0.46, 1], (0, -0.5, 10), (60, 1, 60), material="concrete"),
        _box("Container", [0.75, 0.45, 0.32, 1], (-6, 1.3, 14), (6, 2.6, 2.4), yaw=20, material="rust"),
        _box("Crate", [0.85, 0.7, 0.5, 1], (5, 1, 10), (2, 2, 2), yaw=35, material="wood"),
        _figure("Robot", "robot", [0.3, 0.3, 0.32, 1], (3.5, 0, 16), 200),
    ]
    # The yard around the fight, always in view: a brick wall behind it and a few barrels.
    backdrop = [
        _box("Back Wall", [0.8, 0.74, 0.68, 1], (0, 2, 24), (64, 4, 1), material="bricks"),
        _box("Side Wall", [0.8, 0.74, 0.68, 1], (-14, 2, 14), (1, 4, 20), material="bricks"),
    ] + [obj("Barrel %d" % k, [comp("MeshRenderer", shape="cylinder", color=[0.55, 0.12, 0.1, 1], material="rust")],
             position=(x, 0.6, z), scale=(0.6, 1.2, 0.6)) for k, (x, z) in enumerate([(7.5, 13), (8.3, 14.2), (-3, 19)])]
    return [obj("LiveCutscene", [comp("LiveCutSceneController",
                                      cutscene=[root + o["name"] for o in set_pieces],
                                      particles=[root + o["name"] for o in effects], time=LIVE_TIMES,
                                      particletime=LIVE_PARTICLE_TIMES, _player=root + "Player",
                                      civilian=root + "Civilian")], children=[
        _camera("Camera", (0, 3, -4), (10, 0, 0), active=True, tag="MainCamera"),
        # The two figures stand out at the sides, where the menu's buttons leave them in view.
        _figure("Player", "soldier", [0.2, 0.3, 0.22, 1], (-3.6, 0, 5), 25, active=False),
        _figure("Civilian", "soldier", [0.7, 0.55, 0.4, 1], (2.8, 0, 7), 200, active=False),
    ] + set_pieces + backdrop + effects),
        obj("MenuSky", [comp("SkyMaterial", top=[0.22, 0.4, 0.72, 1], horizon=[0.72, 0.8, 0.9, 1],
                             bottom=[0.35, 0.35, 0.35, 1], fog=True, fogColor=[0.72, 0.8, 0.9, 1], fogStart=30,
                             fogEnd=160, cloudColor=[1, 1, 1, 0.45]),
                        comp("Skybox", material="/MenuSky:SkyMaterial")])]


def cutscene_documents():
    return {"scenes/Cutscene.json": cutscene_scene()}
