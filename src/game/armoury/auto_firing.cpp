#include "game/armoury/auto_firing.h"

#include "game/play/game_manager.h"
#include "game/profile/saved_keys.h"

namespace game {

void AutoFiring(GameManager& gm, bool value) {
    // Stored at once, so the next level and the next run start the same way.
    store().setInt(savedKey::AutoShot, value ? 1 : 0);
    gm.autoShootEnabled = value;
}

}  // namespace game
