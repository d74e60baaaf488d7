#include "game/combat/kill_report.h"

#include "game/platform/fps.h"
#include "game/play/game_manager.h"
#include "game/play/spawn_location.h"
#include "game/play/ui_manager.h"
#include "game/profile/player_preference_manager_script.h"

namespace game {

void spawnneEnemy(CharacterDamageReceiver& fighter) {
    const SpawnLocation* location = fighter.gameObject().getComponentInParent<SpawnLocation>();
    if (UIManager::instance) UIManager::instance->SpawnnewEnemy(location ? location->spawnIndex : 0);
    if (GameManager* gm = GameManager::instance.get()) {
        gm->AddEnemy();
        gm->UpdateCoinText();
    }
    playerPreferenceManagerScript::get().SetTotalKills(1);
}

bool isPlayerHeadshot(const CharacterDamageReceiver& fighter, const CharacterHit& hit) {
    if (!hit.head || !hit.attacker || !hit.attacker->getComponentInParent<FpsPlayer>()) return false;
    const float d = glm::distance(fighter.transform().position(), hit.attacker->transform().position());
    return d < kHeadshotRange;
}

}  // namespace game
