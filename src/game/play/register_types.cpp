/*
 * Registers the level play's component types under the names used to look them up, then attaches
 * the player and team match rules and a reset for the static instances. The rules go into static
 * lists, not into the registry passed in.
 */
#include "game/platform/engine.h"
#include "game/play/add_bomb.h"
#include "game/play/add_health.h"
#include "game/play/game_manager.h"
#include "game/play/level_stats.h"
#include "game/play/multiplayer_custom.h"
#include "game/play/player_rules.h"
#include "game/play/player_view_settings.h"
#include "game/play/spawn_location.h"
#include "game/play/tdm_final_score.h"
#include "game/play/team_match_rules.h"
#include "game/play/team_scoreboard.h"
#include "game/play/team_spawner.h"
#include "game/play/ui_manager.h"
#include "game/register_game_types.h"

namespace sf {

void registerPlayTypes(TypeRegistry& r) {
    r.add<game::LevelStats, Behaviour>("LevelStats");
    r.add<game::SpawnLocation, Behaviour>("SpawnLocation");
    r.add<game::GameManager, Behaviour>("GameManager");
    r.add<game::UIManager, Behaviour>("UIManager");
    r.add<game::PlayerViewSettings, Behaviour>("PlayerViewSettings");
    // The base goes in before the two pickups that name it as their parent. It is abstract, since
    // grant is pure virtual, so it cannot be created itself.
    r.add<game::Pickup, Behaviour>("Pickup");
    r.add<game::AddBomb, game::Pickup>("AddBomb");
    r.add<game::AddHealth, game::Pickup>("AddHealth");
    r.add<game::MultiplayerCustom, Behaviour>("MultiplayerCustom");
    r.add<game::TDMFinalScore, Behaviour>("TDMFinalScore");
    r.add<game::TeamScoreboard, Behaviour>("TeamScoreboard");
    r.add<game::TeamSpawner, Behaviour>("TeamSpawner");
    // Must run once per process: attached twice, the grenade rule would spend two for one throw.
    game::attachPlayerRules();
    game::attachTeamMatchRules();
    // A new scenario or test starts with no manager of an old scene.
    registerStaticReset([] {
        game::GameManager::instance.reset();
        game::UIManager::instance.reset();
        game::TeamScoreboard::instance.reset();
    });
}

}  // namespace sf
