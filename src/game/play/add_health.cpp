/*
 * Hands a medkit pickup to the running GameManager, if there is one.
 */
#include "game/play/add_health.h"

#include "game/play/game_manager.h"

namespace game {

void AddHealth::grant() {
    if (GameManager::instance) GameManager::instance->AddHealth();
}

}  // namespace game
