#pragma once
// Puts the player's stored settings on the play scene's player when the scene starts: invert look
// and the field of view, and (for a scene started directly) the sound-effects volume and quality.
#include "game/platform/engine.h"
#include "game/platform/fps.h"
#include "game/platform/render.h"

namespace game {

class PlayerViewSettings : public Behaviour {
public:
    Ref<sf::FpsLook> look;
    Ref<Camera> view;

    void start() override;
    static void bind(Binder<PlayerViewSettings>& b);
};

}  // namespace game
