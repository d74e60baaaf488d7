"""Every file the generator writes, by its path under the content folder, and the build list.

A new scene family is a module of its own; add its documents here and its scene to BUILD_LIST."""
from .campaign2 import SCENE as SECOND_CAMPAIGN, second_campaign_scene
from .effects import effect_templates
from .fighters import fighter_template
from .levels import ENVIRONMENTS, ROBOTS, ZOMBIES
from .menus import main_menu
from .play_scenes import play_scene
from .tdm import templates as tdm_templates

BUILD_LIST = ["MainMenu", "GamePlay", "GamePlay2", "GamePlay3", "GamePlay4", SECOND_CAMPAIGN]


def documents():
    docs = {}
    for n, env in enumerate(ENVIRONMENTS, start=1):
        docs["scenes/%s.json" % env["scene"]] = play_scene(env, n)
    docs["scenes/MainMenu.json"] = main_menu()
    docs["scenes/%s.json" % SECOND_CAMPAIGN] = second_campaign_scene()
    for name in ROBOTS + ZOMBIES:
        docs["templates/%s.json" % name] = fighter_template(name)
    for t in effect_templates() + tdm_templates():
        docs["templates/%s.json" % t["template"]] = t
    return docs

