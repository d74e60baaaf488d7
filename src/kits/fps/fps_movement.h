#pragma once
// The player's movement: walk, sprint, crouch, prone and jump on the movement stick and the
// controls, with gravity, stepping onto low ledges and sliding along what it bumps into. The
// crouched and prone flags are what fighters read when they aim at the player.
#include "engine/behaviour.h"
#include "physics/physics_world.h"
#include "kits/fps/shot.h"

namespace sf {

class FpsMovement : public Behaviour {
public:
    float walkSpeed = 4.5f;
    float sprintSpeed = 7.5f;
    float crouchSpeed = 2.2f;
    float proneSpeed = 1.0f;
    float jumpSpeed = 5.5f;
    float gravity = 20.0f;  // metres per second squared, while in the air
    float radius = 0.4f;
    float standHeight = 1.8f, crouchHeight = 1.2f, proneHeight = 0.6f;
    float standEyeHeight = 1.6f, crouchEyeHeight = 1.0f, proneEyeHeight = 0.4f;
    float stepHeight = 0.35f;
    // Holding the crouch control this long lies down.
    float proneHoldTime = 0.6f;
    // What the player bumps into: every layer but "ignore raycast", the player's own and body parts.
    int collisionMask = static_cast<int>(kDefaultLayers & ~(layers::bit(layers::kPlayer) |
                                                            layers::bit(layers::kPlayerSecond) |
                                                            layers::bit(layers::kFighterParts)));
    bool crouched = false;
    bool prone = false;
    bool sprinting = false;
    bool grounded = false;
    // Frozen: no movement at all (a death, a respawn wait). The movement is the player's physical
    // body: freezing it is what makes that body kinematic.
    bool frozen = false;
    float verticalSpeed = 0;
    // Where the player stood when the scene started; a respawn goes back there.
    Vec3 startPosition{0};
    // The body shown when the player leans out (fighters may see and shoot it instead).
    Ref<GameObject> leanObject;
    // The view pivot raised and lowered with the stance; default: the player's view.
    Ref<GameObject> view;

    void start() override;
    void update() override;

    // Moves along the ground by `displacement` (y ignored), sliding along obstacles; returns the
    // position reached.
    Vec3 moveHorizontally(Vec3 displacement);
    // The eye height of the current stance.
    float eyeHeight() const;
    float height() const;
    float currentSpeed() const;

    void CancelSprint() { sprinting = false; }
    void Crouch();
    void Prone();
    void Stand();
    void ResetToStart();
    void setFrozen(bool on);

    static void bind(Binder<FpsMovement>& b);

private:
    void applyStance();
    void fall(float dt, Vec3& pos);
    float crouchHeld_ = 0;
    bool proneFromHold_ = false;
};

}  // namespace sf
