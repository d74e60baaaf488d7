/*
 * Enters the menu behaviours in the type registry, each class paired with a string name and with
 * Behaviour as its base. Along the way it hands over a reset callback for the static instance
 * members that three of the menus keep, so those can be cleared apart from the scene objects
 * themselves.
 */
#include "game/menus/cutscenecontroller.h"
#include "game/menus/level_selection.h"
#include "game/menus/live_cut_scene_controller.h"
#include "game/menus/level_selection_2.h"
#include "game/menus/mianmenu_uimanager.h"
#include "game/menus/select_environment.h"
#include "game/menus/settings_panel.h"
#include "game/menus/touch_layout_panel.h"
#include "game/menus/splash_initializer.h"
#include "game/menus/starting_scene.h"
#include "game/menus/tdm_scene_selection.h"
#include "game/register_game_types.h"

namespace sf {

void registerMenuTypes(TypeRegistry& r) {
    r.add<game::StartingScene, Behaviour>("StartingScene");
    r.add<game::SplashInitializer, Behaviour>("SplashInitializer");
    r.add<game::MianmenuUimanager, Behaviour>("MianmenuUimanager");
    r.add<game::SelectEnvironment, Behaviour>("SelectEnvironment");
    r.add<game::LevelSelection, Behaviour>("LevelSelection");
    r.add<game::LevelSelection_2, Behaviour>("LevelSelection_2");
    r.add<game::TdmSceneSelection, Behaviour>("TdmSceneSelection");
    r.add<game::Cutscenecontroller, Behaviour>("Cutscenecontroller");
    r.add<game::LiveCutSceneController, Behaviour>("LiveCutSceneController");
    // A new scenario or test starts with no menu of an old scene.
    registerStaticReset([] {
        // These are statics, so they outlive the scene they were set in; a menu that gains a
        // static instance of its own needs a line here too.
        game::MianmenuUimanager::instance.reset();
        game::LevelSelection::instance.reset();
        game::LevelSelection_2::instance.reset();
    });
    r.add<game::SettingsPanel, Behaviour>("SettingsPanel");
    r.add<game::TouchLayoutPanel, Behaviour>("TouchLayoutPanel");
}

}  // namespace sf
