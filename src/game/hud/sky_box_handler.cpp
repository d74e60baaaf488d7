#include "game/hud/sky_box_handler.h"

#include "game/profile/player_preference_manager_script.h"

namespace game {

void SkyBoxHandler::start() {
    modevalue = playerPreferenceManagerScript::get().GetModeSelection();
    // Only modes 0 and 1 have a sky of their own; the team match and any other value keep the scene's.
    if (modevalue != 0 && modevalue != 1) return;
    if (modevalue < static_cast<int>(_skyBoxes.size()) && _skyBoxes[modevalue]) setSceneSky(_skyBoxes[modevalue].get());
}

void SkyBoxHandler::bind(Binder<SkyBoxHandler>& b) {
    b.field("_skyBoxes", &SkyBoxHandler::_skyBoxes).required = true;
    b.field("modevalue", &SkyBoxHandler::modevalue);
}

}  // namespace game
