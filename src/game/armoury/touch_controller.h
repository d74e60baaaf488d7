#pragma once
// The touch-look sensitivity slider of a play scene: it starts at the profile's value and every
// change goes to the player's look and back to the profile.
#include "game/platform/engine.h"
#include "game/platform/fps.h"

namespace game {

class TouchController : public Behaviour {
public:
    // The player's look, whose `sensitivity` scales the look speed.
    Ref<sf::FpsLook> _sensitivecontrol;
    // The sensitivity read from the profile when the slider starts.
    float value = 0;

    void start() override;
    // Bound to the slider on the same object, called whenever its value changes.
    void TouchUpdate(float sensitivity);

    static void bind(Binder<TouchController>& b);
};

}  // namespace game
