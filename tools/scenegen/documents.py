"""Every file the generator writes, by its path under the content folder, and the build list.

A new scene family is a module of its own; add its documents here and its scene to BUILD_LIST."""
from .cutscenes import cutscene_documents
from .campaign2 import SCENE as SECOND_CAMPAIGN, second_campaign_scene
from .effects import effect_templates
from .fighters import fighter_template
from .levels import ENVIRONMENTS, ROBOTS, ZOMBIES
from .menus import main_menu
from .play_scenes import play_scene
from .startup import startup_documents
from .tdm import templates as tdm_templates

BUILD_LIST = ["StartUp", "Splash", "MainMenu", "GamePlay", "GamePlay2", "GamePlay3", "GamePlay4", "Cutscene",
              SECOND_CAMPAIGN]


def documents():
    docs = {}
    for n, env in enumerate(ENVIRONMENTS, start=1):
        docs["scenes/%s.json" % env["scene"]] = play_scene(env, n)
    docs["scenes/MainMenu.json"] = main_menu()
    docs.update(startup_documents(BUILD_LIST))
    docs.update(cutscene_documents())
    docs["scenes/%s.json" % SECOND_CAMPAIGN] = second_campaign_scene()
    for name in ROBOTS + ZOMBIES:
        docs["templates/%s.json" % name] = fighter_template(name)
    for t in effect_templates() + tdm_templates():
        docs["templates/%s.json" % t["template"]] = t
    return docs

