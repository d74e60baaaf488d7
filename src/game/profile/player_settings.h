#pragma once
// The player's settings as kept in the saved state, with the defaults a player expects for what
// was never set (sound on, the view as the camera has it, the best graphics, the window as launched).
#include <optional>

#include "game/platform/render.h"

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
    TouchLayout touchLayout;  // a corrupt stored layout is reported and read as the defaults
    bool gyroAim = true;
    // The profile's "GyroSensitivity" in tenths: 10 turns the view as far as the device turns.
    static constexpr int kDefaultGyroSensitivity = 10, kMinGyroSensitivity = 1, kMaxGyroSensitivity = 30;
    int gyroSensitivity = kDefaultGyroSensitivity;

    static PlayerSettings load();
    // What applies to the whole game at once: the sound-effects volume, the graphics quality, the
    // touch layout and gyro aim.
    void applyToDevice() const;
};

}  // namespace game
