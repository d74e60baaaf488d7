/*
 * Loads the stored settings when the scene starts, applies the device part, then copies the rest
 * to the bound look and camera components, which must both be set.
 */
#include "game/play/player_view_settings.h"

#include "game/profile/player_settings.h"

namespace game {

void PlayerViewSettings::start() {
    const PlayerSettings s = PlayerSettings::load();
    s.applyToDevice();
    look->invertY = s.invertLook;
    view->fieldOfView = s.fieldOfView;
}

void PlayerViewSettings::bind(Binder<PlayerViewSettings>& b) {
    b.field("look", &PlayerViewSettings::look).required = true;
    b.field("view", &PlayerViewSettings::view).required = true;
}

}  // namespace game
