#pragma once
// Writes text through a scene reference that may be left empty (an optional widget); setActive is
// in the engine's platform header.
#include <string>

#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

inline void setText(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}

}  // namespace game
