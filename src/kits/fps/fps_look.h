#pragma once
// The player's look: the look delta of the controls turns the body about the vertical axis and the
// view pivot up and down, scaled by `sensitivity`. Disabled, it leaves the view alone.
#include "engine/behaviour.h"

namespace sf {

class FpsLook : public Behaviour {
public:
    float sensitivity = 1.0f;
    float minPitch = -85.0f;  // degrees; negative looks down
    float maxPitch = 85.0f;
    bool invertY = false;
    // The pitch pivot; default: the player's view.
    Ref<GameObject> view;

    void start() override;
    void update() override;

    // Turns by exactly these degrees (yaw right, pitch up), the pitch kept within its limits.
    void turn(float yaw, float pitch);
    // The view's pitch in degrees, up positive.
    float pitch() const;
    GameObject* pivot() const;

    static void bind(Binder<FpsLook>& b);
};

}  // namespace sf
