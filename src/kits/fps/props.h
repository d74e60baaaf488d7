#pragma once
// The kit's shootable props in one include.
#include "kits/fps/breakable_object.h"
#include "kits/fps/explosive_object.h"
#include "kits/fps/falling_object.h"
#include "kits/fps/mine_object.h"
