#pragma once
// Writes through scene references that may be left empty in a scene (an optional widget or object).
#include <string>

#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

inline void setText(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}
inline void setActive(const Ref<GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace game
