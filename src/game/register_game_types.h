#pragma once
// Each folder of the game registers its own behaviour types; the app calls these once, in this order.
#include "game/platform/engine.h"

namespace sf {
void registerProfileTypes(TypeRegistry& r);  // game/profile
void registerPlayTypes(TypeRegistry& r);     // game/play
void registerCombatTypes(TypeRegistry& r);   // game/combat
void registerHudTypes(TypeRegistry& r);      // game/hud
void registerArmouryTypes(TypeRegistry& r);  // game/armoury
void registerMenuTypes(TypeRegistry& r);     // game/menus
void registerKitHooks(TypeRegistry& r);      // game/play/kit_hooks.cpp: the level play on the kit's hooks
}  // namespace sf
