#pragma once
// The damage-indicator HUD: marks toward whoever hit the player.
#include "services/damage_indicator.h"
