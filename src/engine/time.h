#pragma once
// Game time (scaled), real time and the physics step.

namespace sf {

struct Time {
    double time = 0;           // game time in seconds; stands still while the scale is 0
    double unscaledTime = 0;   // real time since start-up
    double fixedTime = 0;      // game time of the last physics step
    float deltaTime = 0;       // game time of this frame (the physics step inside fixed updates)
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    long frameCount = 0;
    static constexpr float fixedDeltaTime = 0.02f;
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;  // a long stall is not replayed all at once
};

}  // namespace sf
