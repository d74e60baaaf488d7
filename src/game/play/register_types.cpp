#include "game/platform/engine.h"
#include "game/play/add_bomb.h"
#include "game/play/add_health.h"
#include "game/play/game_manager.h"
#include "game/play/level_stats.h"
#include "game/play/player_rules.h"
#include "game/play/spawn_location.h"
#include "game/play/ui_manager.h"
#include "game/register_game_types.h"

namespace sf {

void registerPlayTypes(TypeRegistry& r) {
    r.add<game::LevelStats>("LevelStats", "Behaviour");
    r.add<game::SpawnLocation>("SpawnLocation", "Behaviour");
    r.add<game::GameManager>("GameManager", "Behaviour");
    r.add<game::UIManager>("UIManager", "Behaviour");
    r.add<game::AddBomb>("AddBomb", "Behaviour");
    r.add<game::AddHealth>("AddHealth", "Behaviour");
    game::attachPlayerRules();
    // A new scenario or test starts with no manager of an old scene.
    registerStaticReset([] {
        game::GameManager::instance.reset();
        game::UIManager::instance.reset();
    });
}

}  // namespace sf
