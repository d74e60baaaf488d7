#pragma once
// What the game's combat uses of the tactical-AI kit: its fighters, their health with the hooks
// the game's rules attach to, their hit boxes and guns.
#include "kits/tactical/tactical_fighter.h"
#include "kits/tactical/tactical_gun.h"
#include "kits/tactical/tactical_health.h"
#include "kits/tactical/tactical_hit_box.h"

namespace game {
using sf::TacticalFighter;
using sf::TacticalGun;
using sf::TacticalHealth;
using sf::TacticalHit;
using sf::TacticalHitBox;
using sf::TacticalShot;
}  // namespace game
