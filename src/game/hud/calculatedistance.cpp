/*
 * Logs one line per update with the straight-line distance from the player, and nothing while
 * there is no game manager or player.
 */
#include "game/hud/calculatedistance.h"

#include <sstream>

#include "game/play/game_manager.h"

namespace game {

void Calculatedistance::update() {
    const GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->Player) return;
    std::ostringstream line;
    line << "Distance to other: " << glm::distance(gm->Player->transform().position(), transform().position());
    log().write(line.str());
}

}  // namespace game
