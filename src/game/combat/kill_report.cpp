/*
 * Passes a death on to the UI manager, which gets the spawn index, and to the game manager, which
 * counts it and updates the coins; either is skipped when it doesn't exist.
 */
#include "game/combat/kill_report.h"

#include "game/platform/fps.h"
#include "game/play/game_manager.h"
#include "game/play/spawn_location.h"
#include "game/play/ui_manager.h"
#include "game/profile/player_preference_manager_script.h"

namespace game {

void reportKill(GameObject& fighter) {
    const SpawnLocation* location = fighter.getComponentInParent<SpawnLocation>();
    // The spawn location may sit above or below the fighter. If neither search finds one, index 0
    // is used.
    if (!location) location = fighter.getComponentInChildren<SpawnLocation>(true);
    if (UIManager::instance) UIManager::instance->SpawnnewEnemy(location ? location->spawnIndex : 0);
    if (GameManager* gm = GameManager::instance.get()) {
        gm->AddEnemy();
        gm->UpdateCoinText();
    }
}

void spawnneEnemy(CharacterDamageReceiver& fighter) {
    reportKill(fighter.gameObject());
    playerPreferenceManagerScript::get().SetTotalKills(1);
}

}  // namespace game
