#pragma once
// Writes text through scene references (setActive is in the engine's platform header) that may be left empty in a scene (an optional widget or object).
#include <string>

#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

inline void setText(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}

}  // namespace game
