/*
 * Hangs the level's rules on the kit's static player and grenade hooks, so no object needs its own
 * set-up. The handlers look up the current GameManager at the moment they are called, and a scene
 * without one skips the level's part.
 */
#include "game/play/player_rules.h"

#include "game/hud/sound_handler.h"
#include "game/platform/fps.h"
#include "game/play/game_manager.h"
#include "game/profile/player_preference_manager_script.h"

namespace game {

namespace {
bool teamDeathmatch() {
    return gameModeOf(playerPreferenceManagerScript::get().GetModeSelection()) == GameMode::TeamDeathmatch;
}
}  // namespace

void attachPlayerRules() {
    FpsPlayer::anyDamaged.add([](FpsPlayer&, const PlayerDamage& d) {
        if (GameManager::instance) GameManager::instance->UpdatePlayerHealth(d.amount, false);
    });
    FpsPlayer::anyDied.add([](FpsPlayer&) {
        // In a team match a death does not end the level: the team rules listen to the same event
        // and respawn the player.
        if (GameManager::instance && !teamDeathmatch()) GameManager::instance->playerDied();
    });
    FpsPlayer::anyDeathReported.add([](FpsPlayer&) {
        if (GameManager::instance && !teamDeathmatch()) GameManager::instance->LoseLevel();
    });

    GrenadeThrow::gates.push_back(
        [](const GrenadeThrow&) { return playerPreferenceManagerScript::get().GetTotalBomb() >= 1; });
    GrenadeThrow::anyThrown.add([](GrenadeThrow&) {
        if (SoundHandler::instance) SoundHandler::instance->TriggerBoombsoundSFX();
        // Spent before the text is refreshed, so that the counter can show what is left.
        playerPreferenceManagerScript::get().SetTotalBomb(-1);
        if (GameManager::instance) GameManager::instance->UpdateGrenadeText();
    });
}

}  // namespace game
