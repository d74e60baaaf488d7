#pragma once
// A development aid: a solid sphere marking its object, seen only in the debug view; in normal
// play it does nothing.
#include "game/platform/engine.h"

namespace game {

class DrawGizmos : public Behaviour {
public:
    Color color{0, 1, 0, 1};
    float size = 1;  // radius

    void lateUpdate() override { debugView().sphere(transform().position(), size, color); }

    static void bind(Binder<DrawGizmos>& b);
};

}  // namespace game
