#pragma once
// The player's settings as kept in the saved state, with the defaults a player expects for what
// was never set (sound on, the view as the camera has it, the best graphics, the window as launched).
#include <optional>

namespace game {

struct PlayerSettings {
    static constexpr float kDefaultFieldOfView = 65;  // the play camera's own view
    static constexpr float kMinFieldOfView = 50, kMaxFieldOfView = 100;

    float lookSensitivity = 3.5f;  // the profile's touch sensitivity (a fresh profile's)
    float effectsVolume = 1;       // the profile's "SoundSensitivity", absent: full
    bool invertLook = false;
    float fieldOfView = kDefaultFieldOfView;
    int quality = 3;  // 1 low, 2 medium, 3 high, 4 auto (DisplaySettings::kAuto)
    std::optional<bool> fullscreen;

    static PlayerSettings load();
    // What applies to the whole game at once: the sound-effects volume and the graphics quality.
    void applyToDevice() const;
};

}  // namespace game
