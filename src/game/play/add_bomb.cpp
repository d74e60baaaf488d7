/*
 * Hands a grenade pickup to the running GameManager, if there is one.
 */
#include "game/play/add_bomb.h"

#include "game/play/game_manager.h"

namespace game {

void AddBomb::grant() {
    if (GameManager::instance) GameManager::instance->AddGrenade();
}

}  // namespace game
