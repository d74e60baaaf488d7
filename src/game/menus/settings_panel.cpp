/*
 * Keeps a working copy of the player's settings and sends each change along the same path: into
 * settings_, into the saved state and, where needed, on to the device or the panel's labels.
 * start() applies the stored values without showing the panel, Open() reloads them before filling
 * the controls, and each Set method serves a single control. Values are written as they change, so
 * Close() has nothing to save or undo.
 */
#include "game/menus/settings_panel.h"

#include <algorithm>
#include <cmath>

#include "game/platform/render.h"
#include "game/profile/player_preference_manager_script.h"
#include "game/profile/saved_keys.h"

namespace game {

void SettingsPanel::start() {
    settings_ = PlayerSettings::load();
    settings_.applyToDevice();
    // The test asks whether a choice exists, not whether it is true: a stored "off" is applied,
    // while no choice at all leaves the display in its present mode.
    if (settings_.fullscreen) displaySettings().fullscreen = settings_.fullscreen;
    fullscreenRow->setActive(kDesktop);
}

void SettingsPanel::Open() {
    settings_ = PlayerSettings::load();
    showStored();
    panel->setActive(true);
}

void SettingsPanel::Close() { panel->setActive(false); }

void SettingsPanel::showStored() {
    // Showing the stored values is not a change by the player: nothing is written back.
    lookSensitivity->setValueWithoutNotify(settings_.lookSensitivity);
    soundVolume->setValueWithoutNotify(settings_.effectsVolume);
    invertLook->setIsOnWithoutNotify(settings_.invertLook);
    fieldOfView->setValueWithoutNotify(settings_.fieldOfView);
    showFieldOfView(settings_.fieldOfView);
    showQuality(settings_.quality);
    // With no stored choice the toggle shows off, whatever mode the display is in.
    fullscreen->setIsOnWithoutNotify(settings_.fullscreen.value_or(false));
    gyroRow->setActive(controlSettings().gyroAvailable);
    gyroAim->setIsOnWithoutNotify(settings_.gyroAim);
    gyroSensitivity->setValueWithoutNotify(static_cast<float>(settings_.gyroSensitivity));
}

void SettingsPanel::SetLookSensitivity(float value) {
    settings_.lookSensitivity = value;
    playerPreferenceManagerScript::get().setTouchSensitivity(value);
}

void SettingsPanel::SetSoundVolume(float value) {
    // The limited value is the one kept and saved: 1.3 becomes 1.0 and -0.2 becomes 0.
    settings_.effectsVolume = std::clamp(value, 0.0f, 1.0f);
    playerPreferenceManagerScript::get().setSoundSensitivity(settings_.effectsVolume);
    settings_.applyToDevice();
}

void SettingsPanel::SetInvertLook(bool on) {
    settings_.invertLook = on;
    store().setInt(savedKey::InvertLook, on ? 1 : 0);
}

// Limits first, then rounds, and uses that one result for the copy, the saved state and the label:
// 74.6, if within the limits, becomes 75 in all three.
void SettingsPanel::SetFieldOfView(float degrees) {
    // Whole degrees: what the label shows is what is kept.
    settings_.fieldOfView = std::round(std::clamp(degrees, PlayerSettings::kMinFieldOfView, PlayerSettings::kMaxFieldOfView));
    store().setFloat(savedKey::FieldOfView, settings_.fieldOfView);
    showFieldOfView(settings_.fieldOfView);
}

void SettingsPanel::SetGraphicsQuality(int quality) {
    // kAuto is the highest value accepted, so 0 becomes 1 (low) and anything above kAuto becomes
    // automatic.
    settings_.quality = std::clamp(quality, 1, DisplaySettings::kAuto);
    store().setInt(savedKey::GraphicsQuality, settings_.quality);
    settings_.applyToDevice();
    showQuality(settings_.quality);
}

void SettingsPanel::SetFullscreen(bool on) {
    settings_.fullscreen = on;
    // Off is written as 2, not 0, so a deliberate "off" differs from a key that holds 0.
    // SetGyroAim does the same, while SetInvertLook writes a plain 0.
    store().setInt(savedKey::Fullscreen, on ? 1 : 2);
    displaySettings().fullscreen = on;
}

void SettingsPanel::SetGyroAim(bool on) {
    settings_.gyroAim = on;
    store().setInt(savedKey::GyroAim, on ? 1 : 2);
    settings_.applyToDevice();
}

void SettingsPanel::SetGyroSensitivity(float tenths) {
    // Rounds to the nearest whole tenth, halves away from zero, before the limits apply: 12.4
    // gives 12 and 12.5 gives 13 when both are in range.
    settings_.gyroSensitivity = std::clamp(static_cast<int>(std::lround(tenths)), PlayerSettings::kMinGyroSensitivity,
                                           PlayerSettings::kMaxGyroSensitivity);
    playerPreferenceManagerScript::get().setGyroSensitivity(settings_.gyroSensitivity);
    settings_.applyToDevice();
}

void SettingsPanel::showFieldOfView(float degrees) {
    // Rounding before the cast matters: 59.9999 shows as 60, where the cast alone would show 59.
    fieldOfViewText->text = std::to_string(static_cast<int>(std::lround(degrees)));
}

void SettingsPanel::showQuality(int quality) {
    static const char* const names[] = {"LOW", "MEDIUM", "HIGH", "AUTO"};
    // Quality counts from 1 and the array from 0, so 3 picks names[2], "HIGH". The clamp keeps an
    // odd stored value from reading outside the array; a new quality level needs a name here as
    // well.
    qualityText->text = names[std::clamp(quality, 1, DisplaySettings::kAuto) - 1];
}

void SettingsPanel::bind(Binder<SettingsPanel>& b) {
    using S = SettingsPanel;
    b.field("panel", &S::panel).required = true;
    b.field("lookSensitivity", &S::lookSensitivity).required = true;
    b.field("soundVolume", &S::soundVolume).required = true;
    b.field("invertLook", &S::invertLook).required = true;
    b.field("fieldOfView", &S::fieldOfView).required = true;
    b.field("fieldOfViewText", &S::fieldOfViewText).required = true;
    b.field("qualityText", &S::qualityText).required = true;
    b.field("fullscreen", &S::fullscreen).required = true;
    b.field("fullscreenRow", &S::fullscreenRow).required = true;
    b.field("gyroAim", &S::gyroAim).required = true;
    b.field("gyroSensitivity", &S::gyroSensitivity).required = true;
    b.field("gyroRow", &S::gyroRow).required = true;
    b.method("Open", &S::Open);
    b.method("Close", &S::Close);
    b.method("SetLookSensitivity", &S::SetLookSensitivity);
    b.method("SetSoundVolume", &S::SetSoundVolume);
    b.method("SetInvertLook", &S::SetInvertLook);
    b.method("SetFieldOfView", &S::SetFieldOfView);
    b.method("SetGraphicsQuality", &S::SetGraphicsQuality);
    b.method("SetFullscreen", &S::SetFullscreen);
    b.method("SetGyroAim", &S::SetGyroAim);
    b.method("SetGyroSensitivity", &S::SetGyroSensitivity);
}

}  // namespace game
