#pragma once
// Sample for the layer check: a window that names the game above it must be refused.
#include "engine/a.h"
#include "app/game.h"
