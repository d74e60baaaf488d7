"""Menu scenes."""
from .blocks import comp, obj, text
from .rewards import daily_prize_panel


def main_menu():
    return {"scene": "MainMenu", "objects": [
        obj("PlayerPreference", [comp("playerPreferenceManagerScript")]),
        obj("Main Camera", [comp("Camera", clearFlags="color", clearColor=[0.08, 0.1, 0.14, 1]),
                            comp("AudioListener")]),
        obj("Canvas", [comp("Canvas", referenceResolution=[1920, 1080])], [
            text("Title", "STEELFALL", (0.5, 0.5), (0, 120), (1400, 220), font=140, bold=True),
            daily_prize_panel(),
        ]),
    ]}
