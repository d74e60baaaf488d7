#include "game/combat/combat_tiers.h"

#include <cmath>

#include "game/play/game_manager.h"

namespace game {

int currentLevelIndex() { return GameManager::instance ? GameManager::instance->levelNo : 0; }

float tacticalFighterHitPoints(int levelNo) {
    if (levelNo <= 3) return 150;
    if (levelNo <= 7) return 250;
    return 350;
}

float fpsFighterHitPoints(int levelNo) {
    if (levelNo <= 3) return 100;
    if (levelNo <= 10) return 160;
    return 220;
}

float playerDamageFactor(int levelNo) {
    if (levelNo <= 3) return 1;
    if (levelNo <= 7) return 2;
    return 4;
}

int roundHalfEven(float value) {
    const double v = value;
    const double down = std::floor(v);
    const double rest = v - down;
    double r = rest < 0.5 ? down : rest > 0.5 ? down + 1 : (std::fmod(down, 2.0) == 0 ? down : down + 1);
    return static_cast<int>(r);
}

}  // namespace game
