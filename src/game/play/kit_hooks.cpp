// The level play's rules on the shooter kit's newer hooks: a reload shows the reload indicator and
// plays its sound, a head hit plays the hurt sound and shows the headshot picture, a headshot kill
// counts for the level and the profile, auto-shoot follows the level's switch, and the player's
// shots leave friendly bots unhurt.
#include <string>

#include "game/hud/sound_handler.h"
#include "game/platform/engine.h"
#include "game/platform/fps.h"
#include "game/play/game_manager.h"
#include "game/play/multiplayer_custom.h"
#include "game/play/ui_manager.h"
#include "game/register_game_types.h"

namespace game {

namespace {

// The nearest bot set-up at or above `struck` says it is on the player's team.
bool onPlayersTeam(GameObject& struck) {
    for (GameObject* o = &struck; o; o = o->parent())
        if (auto* bot = o->getComponent<MultiplayerCustom>()) return bot->IsFriend;
    return false;
}

void reloadStarted(FpsWeapon&) {
    // Only the player's weapons reload through the kit; the indicator and its sound are the HUD's.
    if (UIManager* ui = UIManager::instance.get(); ui && ui->_reloading) ui->_reloading->setActive(true);
    if (SoundHandler::instance) SoundHandler::instance->TriggerReoadingSFX();
}

void headHit(FpsWeapon*, GameObject&) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (gm->HurtSound)
        if (auto* own = gm->getComponent<AudioSource>()) own->playOneShot(*gm->HurtSound);
    if (gm->headshootimage) gm->headshootimage->setActive(true);
}

void attachKitHooks() {
    static bool done = false;
    if (done) return;
    done = true;
    FpsWeapon::anyReloadStarted.add(reloadStarted);
    sf::PlayerShotHooks::headHit.add(headHit);
    sf::BodyPartDamageReceiver::anyHeadshotKill.add([](sf::BodyPartDamageReceiver&, const sf::Hit&) {
        if (GameManager::instance) GameManager::instance->countHeadshotKill();
    });
    FpsWeapon::autoFireEnabled = [] { return GameManager::instance && GameManager::instance->autoShootEnabled; };
    // No friendly fire from the player in a team match.
    sf::PlayerShotHooks::fighterGates.push_back([](GameObject& struck) { return !onPlayersTeam(struck); });
}

}  // namespace
}  // namespace game

namespace sf {
void registerKitHooks(TypeRegistry&) { game::attachKitHooks(); }
}  // namespace sf
