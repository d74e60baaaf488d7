/*
 * Keeps a team match going through deaths by hooking the kit's bot death handlers and the player's
 * death event. A bot is scored, leaves a body and is revived within one call. The player's death
 * goes on the scoreboard at once, and a routine then counts it for the team, waits, and brings the
 * player back with health and weapon.
 */
#include "game/play/team_match_rules.h"

#include "game/combat/enemy_health_manager.h"
#include "game/platform/fps.h"
#include "game/play/game_manager.h"
#include "game/play/multiplayer_custom.h"
#include "game/play/team_scoreboard.h"
#include "game/profile/saved_keys.h"

namespace game {

namespace {

bool inTeamMatch() { return GameManager::instance && GameManager::instance->mode() == GameMode::TeamDeathmatch; }

// root → second child → first child → first child
EnemyHealthManager* overHeadBar(GameObject& root) {
    GameObject* o = root.child(1);
    for (int depth = 0; o && depth < 2; ++depth) o = o->child(0);
    return o ? o->getComponent<EnemyHealthManager>() : nullptr;
}

// The kit asks after the death event; true keeps the bot in the match.
bool botDied(CharacterDamageReceiver& r, const CharacterHit& hit) {
    // The mode is read a second after activation: a bot killed before that dies the kit's way.
    if (gameModeOf(r.modevalue) != GameMode::TeamDeathmatch) return false;
    auto* bot = r.getComponent<MultiplayerCustom>();
    if (!bot) return false;
    if (GameManager* gm = GameManager::instance.get()) bot->IsFriend ? gm->TDMFriendDeath() : gm->TDMEnemyDeath();
    if (TeamScoreboard* board = TeamScoreboard::instance.get()) board->recordKill(hit.attacker, r.gameObject());
    bot->InstatiateDeadBody();
    // The same object lives on, so its scoreboard record and kills stay with it.
    r.revive(GameManager::kRespawnHitPoints);
    bot->RepositionEnemy();
    if (EnemyHealthManager* bar = overHeadBar(r.gameObject())) bar->RefillHealthBar();
    return true;
}

// Holds a Ref because the player may be destroyed during the wait; the check after it then ends
// the routine.
Routine respawn(Ref<FpsPlayer> player) {
    // The saved index is one less than the weapon number: index 2 gives weapon 3. It is read
    // before the wait, so a later change does not affect this respawn.
    const int weaponNumber = store().getInt(savedKey::GunIndex) + 1;
    if (GameManager::instance) GameManager::instance->TDMFriendDeath();
    auto* inventory = player->getComponent<WeaponInventory>();
    auto* movement = player->getComponent<sf::FpsMovement>();
    if (inventory) inventory->dropOnDeath = false;
    // Stays frozen through the wait and the move to the spawn point; released once the health is
    // back.
    if (movement) movement->setFrozen(true);

    // Real time, so a time scale of 0, as the final panel sets it, does not hold the respawn up.
    co_await waitSecondsRealtime(kRespawnWait);
    if (!player) co_return;

    if (player->playerdeath) player->playerdeath->setActive(false);
    GameManager* gm = GameManager::instance.get();
    if (gm) {
        gm->CallRespawnScreen();
        gm->playerspawnposition();
    }
    if (movement) {
        movement->CancelSprint();
        movement->ResetToStart();
    }
    if (auto* look = player->getComponent<sf::FpsLook>()) look->setEnabled(true);
    // Besides the health, this sets the timer that hides the respawn text 1.5 s later, which also
    // takes down the message shown by CallRespawnScreen.
    if (gm) gm->ReactivateHealth();
    if (FpsWeapon* w = inventory ? inventory->weaponAt(weaponNumber) : nullptr) {
        w->owned = true;
        w->droppable = true;
    }
    if (movement) movement->setFrozen(false);
    if (inventory) inventory->CollectAndSelect(weaponNumber);
}

void playerDied(FpsPlayer& p) {
    if (!inTeamMatch()) return;
    // The last attacker may be empty; the board then counts a death and no kill.
    if (TeamScoreboard* board = TeamScoreboard::instance.get()) board->recordKill(p.lastAttacker.get(), p.gameObject());
    p.startRoutine(respawn(Ref<FpsPlayer>(&p)));
    if (GameObject* view = p.playerdeath.get()) {
        view->setActive(true);
        // One more copy under the holder at each death; it stays there.
        if (p.deathViewTemplate) {
            GameObject& copy = engine().instantiate(*p.deathViewTemplate, p.transform().position(), p.transform().rotation());
            if (p.deathViewHolder) copy.setParent(p.deathViewHolder.get());
            copy.transform().setLocalPosition(Vec3(0));
        }
    }
}

}  // namespace

void attachTeamMatchRules() {
    // Without this guard a second call would start two respawns for one player death.
    static bool done = false;
    if (done) return;
    done = true;
    CharacterDamageReceiver::deathHandlers.push_back(botDied);
    FpsPlayer::anyDied.add(playerDied);
}

}  // namespace game
