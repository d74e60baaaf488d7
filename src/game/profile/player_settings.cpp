/*
 * Turns saved values into a complete PlayerSettings and hands the game-wide part to the device.
 * load() starts from the struct's defaults and replaces a field only when the stored value is
 * usable, so absent keys need no special handling later.
 */
#include "game/profile/player_settings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/platform/audio.h"
#include "game/platform/engine.h"
#include "game/platform/render.h"
#include "game/profile/player_preference_manager_script.h"
#include "game/profile/saved_keys.h"

namespace game {

PlayerSettings PlayerSettings::load() {
    PlayerSettings s;
    auto& profile = playerPreferenceManagerScript::get();
    if (const float look = profile.getTouchSensitivity(); look > 0) s.lookSensitivity = look;
    // Absent is "sound on"; a stored 0 is the player's own silence.
    if (store().typeOf(profile.SoundSensitivity)) s.effectsVolume = std::clamp(profile.getSoundSensitivity(), 0.0f, 1.0f);
    s.invertLook = store().getInt(savedKey::InvertLook) == 1;
    // Out-of-range views are clamped, so 120 becomes 100; 0 or less keeps the default 65.
    if (const float fov = store().getFloat(savedKey::FieldOfView); fov > 0)
        s.fieldOfView = std::clamp(fov, kMinFieldOfView, kMaxFieldOfView);
    if (const int q = store().getInt(savedKey::GraphicsQuality); q >= 1 && q <= DisplaySettings::kAuto) s.quality = q;
    // Any other value leaves the option empty, which means the window stays as launched.
    if (const int f = store().getInt(savedKey::Fullscreen); f == 1 || f == 2) s.fullscreen = f == 1;
    std::vector<std::string> problems;
    s.touchLayout = TouchLayout::fromJson(store().getString(savedKey::TouchLayout), &problems);
    for (const std::string& p : problems) log().write(std::string("saved state: ") + std::string(savedKey::TouchLayout) + ": " + p);
    // An absent key reads 0, which must count as on, so only 2 switches it off.
    s.gyroAim = store().getInt(savedKey::GyroAim) != 2;
    // Not clamped: a stored 0 or 31 leaves the default 10.
    if (const int g = profile.getGyroSensitivity(); g >= kMinGyroSensitivity && g <= kMaxGyroSensitivity)
        s.gyroSensitivity = g;
    return s;
}

void PlayerSettings::applyToDevice() const {
    setEffectsVolume(effectsVolume);
    displaySettings().quality = quality;
    ControlSettings& controls = controlSettings();
    controls.touchLayout = touchLayout;
    controls.gyroAim = gyroAim;
    // Tenths become a factor, 25 giving 2.5; the cast comes first because integer division would
    // give 2.
    controls.gyroSensitivity = static_cast<float>(gyroSensitivity) / 10;
}

}  // namespace game
