// The level play's side of a team deathmatch: the set-up, the two scores, the respawn texts and
// the end of the match with its final panel.
#include <string>

#include "game/platform/analytics.h"
#include "game/platform/audio.h"
#include "game/play/game_manager.h"
#include "game/play/scene_refs.h"
#include "game/profile/player_preference_manager_script.h"

namespace game {

void GameManager::startTeamMatch() {
    // The first life is longer than the ones after a respawn.
    if (FpsPlayer* p = playerController()) {
        p->maxHitPoints = kFirstLifeHitPoints;
        p->hitPoints = kFirstLifeHitPoints;
    }
    setText(TDMEnemyDeathText, std::to_string(TDMEnemyDeathCount));
    setText(TDMFriendDeathText, std::to_string(TDMFriendDeathCount));
    setText(coins, std::to_string(playerPreferenceManagerScript::get().GetTotalGolds()));
}

void GameManager::UpdateTDMScore(bool EnemyDeath) {
    // Also in the 1.5 s after 00 : 00: the game plays on until the final panel reads the scores.
    if (EnemyDeath) {
        ++TDMEnemyDeathCount;
        setText(TDMEnemyDeathText, std::to_string(TDMEnemyDeathCount));
    } else {
        ++TDMFriendDeathCount;
        setText(TDMFriendDeathText, std::to_string(TDMFriendDeathCount));
    }
}

void GameManager::TDMFriendDeath() { UpdateTDMScore(false); }

void GameManager::TDMEnemyDeath() { UpdateTDMScore(true); }

void GameManager::ReactivateHealth() {
    CallRespawnText();
    if (healthbar) healthbar->setFillAmount(1);
    if (FpsPlayer* p = playerController()) {
        p->maxHitPoints = kRespawnHitPoints;
        p->revive(kRespawnHitPoints);
    }
}

void GameManager::CallRespawnText() {
    if (RespawnText) RespawnText->gameObject().setActive(true);
    invoke("DeactivateRespawnText", 1.5f);
}

void GameManager::DeactivateRespawnText() {
    if (RespawnText) RespawnText->gameObject().setActive(false);
}

void GameManager::CallRespawnScreen() {
    // Behind the final panel the HUD, and the message with it, is already hidden.
    if (RespawnText) RespawnText->gameObject().setActive(true);
}

void GameManager::DecallRespawnScreen() { DeactivateRespawnText(); }

void GameManager::InstantiateEnemyposition() {
    GameObject* at = enemypositions ? enemypositions->child(2) : nullptr;
    if (at) transform().setPosition(at->transform().position());
}

void GameManager::TimeOver() {
    // The game plays on for 1.5 s: a respawn message already up keeps its own time.
    setGlobalVolume(0);
    setActive(crosshair, false);
    invoke("ShowTDMDialogue", 1.5f);
}

void GameManager::ShowTDMDialogue() {
    setActive(levelcompletesound, true);
    for (auto& o : FPSController) setActive(o, false);
    playerPreferenceManagerScript::get().SetTotalGolds(kMatchBonus);
    setActive(FxCamera, true);
    setActive(_tdmPanel, true);
    setTimeScale(0);
    isdialogOpen = true;
    progressionStart("TDM Mode");
}

void GameManager::bindTeamMatch(Binder<GameManager>& b) {
    using G = GameManager;
    b.method("UpdateTDMScore", &G::UpdateTDMScore);
    b.method("TDMFriendDeath", &G::TDMFriendDeath);
    b.method("TDMEnemyDeath", &G::TDMEnemyDeath);
    b.method("ReactivateHealth", &G::ReactivateHealth);
    b.method("CallRespawnText", &G::CallRespawnText);
    b.method("DeactivateRespawnText", &G::DeactivateRespawnText);
    b.method("CallRespawnScreen", &G::CallRespawnScreen);
    b.method("DecallRespawnScreen", &G::DecallRespawnScreen);
    b.method("InstantiateEnemyposition", &G::InstantiateEnemyposition);
    b.method("TimeOver", &G::TimeOver);
    b.method("ShowTDMDialogue", &G::ShowTDMDialogue);
}

}  // namespace game
