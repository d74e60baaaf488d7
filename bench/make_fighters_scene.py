#!/usr/bin/env python3
"""Writes bench/content/scenes/Fighters64.json: the window fixture's play scene with its ten
fighters replaced by 64 in ranks of eight, walking and standing in turn, for the 64-fighter
frame-time figure (tools/measure_window.sh --scene Fighters64 --content bench/content).

    python3 bench/make_fighters_scene.py
"""
import copy
import json
import pathlib

here = pathlib.Path(__file__).resolve().parent
fixture = here.parent / "tests/window/content/scenes/Play.json"
out = here / "content/scenes/Fighters64.json"

scene = json.loads(fixture.read_text())
scene["scene"] = "Fighters64"
group = next(o for o in scene["objects"] if o["name"] == "Fighters")
models = [c for c in group["children"][:3]]  # a robot, a zombie, a soldier
fighters = []
for i in range(64):
    rank, file = divmod(i, 8)
    f = copy.deepcopy(models[i % 3])
    f["name"] = f"Fighter{i}"
    # Ranks 2.5 m apart from 4 m ahead of the camera, staggered so each rank shows between the last.
    f["position"] = [round(-7.0 + file * 2.0 + (rank % 2), 2), 0, round(4.0 + rank * 2.5, 2)]
    f["rotation"] = [0, 160 + (i * 7) % 40, 0]
    f["components"][1]["fields"]["defaultState"] = "Walk" if i % 2 == 0 else "Idle"
    fighters.append(f)
group["children"] = fighters
out.parent.mkdir(parents=True, exist_ok=True)
out.write_text(json.dumps(scene, indent=1) + "\n")
(here / "content/build.json").write_text(json.dumps({"scenes": ["Fighters64"]}) + "\n")
