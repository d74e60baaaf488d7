/*
 * Sets a bot up in two steps, its side in awake and its patrol route in start, and offers two
 * moves for when it dies: leave a body, and go back to the starting place. The body is made at the
 * bot's current position and rotation, so it has to be asked for before the bot is moved.
 */
#include "game/play/multiplayer_custom.h"

#include "game/platform/fps.h"

namespace game {

void MultiplayerCustom::awake() {
    // The team decides whom the bot's AI fights: friends leave the player alone.
    if (auto* ai = getComponent<sf::FpsEnemyAI>()) ai->friendly = IsFriend;
}

void MultiplayerCustom::start() {
    WayPointManager = engine().scene().find("TDMWaypoints");
    if (!WayPointManager) return;
    auto* route = WayPointManager->getComponent<sf::WaypointGroup>();
    auto* ai = getComponent<sf::FpsEnemyAI>();
    if (route && ai) ai->setWaypointGroup(route);
}

void MultiplayerCustom::InstatiateDeadBody() {
    if (ReageDoll) engine().instantiate(*ReageDoll, transform().position(), transform().rotation());
}

void MultiplayerCustom::RepositionEnemy() {
    // With no starting place the bot stays where it died.
    if (!StartingPos) return;
    transform().setPosition(StartingPos->transform().position());
    transform().setRotation(StartingPos->transform().rotation());
}

void MultiplayerCustom::bind(Binder<MultiplayerCustom>& b) {
    using M = MultiplayerCustom;
    b.field("IsFriend", &M::IsFriend);
    b.field("IDNumber", &M::IDNumber);
    b.field("WayPointManager", &M::WayPointManager);
    b.field("ReageDoll", &M::ReageDoll).required = true;
    b.field("StartingPos", &M::StartingPos);  // the spawner gives each bot its own
    b.method("InstatiateDeadBody", &M::InstatiateDeadBody);
    b.method("RepositionEnemy", &M::RepositionEnemy);
}

}  // namespace game
