#pragma once
// The sky of a play scene by game mode: one for classic missions, one for zombie missions; a team
// match keeps the scene's own.
#include <vector>

#include "game/platform/engine.h"
#include "game/platform/render.h"

namespace game {

class SkyBoxHandler : public Behaviour {
public:
    std::vector<Ref<SkyMaterial>> _skyBoxes;

    void start() override;

    static void bind(Binder<SkyBoxHandler>& b);

private:
    int modevalue = 0;
};

}  // namespace game
