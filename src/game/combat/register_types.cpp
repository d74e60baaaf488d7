#include "game/combat/kill_report.h"
#include "game/platform/fps.h"
#include "game/play/game_manager.h"
#include "game/register_game_types.h"

namespace sf {

void registerCombatTypes(TypeRegistry& r) {
    r.extend<CharacterDamageReceiver>().extension("spawnneEnemy",
                                                  [](CharacterDamageReceiver& c) { game::spawnneEnemy(c); });
    // A player's headshot kill counts once, at the death it causes.
    CharacterDamageReceiver::anyDied.add([](CharacterDamageReceiver& fighter, const CharacterHit& hit) {
        if (game::GameManager::instance && game::isPlayerHeadshot(fighter, hit))
            game::GameManager::instance->countHeadshotKill();
    });
}

}  // namespace sf
