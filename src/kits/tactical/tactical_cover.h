#pragma once
// A place a tactical fighter may fight from: a point behind a low wall or beside a crate. One
// fighter holds it at a time.
#include "engine/behaviour.h"

namespace sf {

class TacticalFighter;

class TacticalCover : public Component {
public:
    Ref<TacticalFighter> occupant;

    bool freeFor(const TacticalFighter& f) const { return !occupant || occupant.get() == &f; }

    static void bind(Binder<TacticalCover>& b);
};

}  // namespace sf
