#pragma once
// The settings panel, opened and closed by the menu: look sensitivity, sound-effects volume, invert look, field of view, graphics
// quality, on desktops full screen, and gyro aim where a gyroscope is there. Each change is kept in the saved state and applied at once;
// the music volume beside them is the profile's own music setting (menuSettingManagerScript).
#include "game/platform/engine.h"
#include "game/platform/ui.h"
#include "game/profile/player_settings.h"

namespace game {

class SettingsPanel : public Behaviour {
public:
    Ref<GameObject> panel;
    Ref<Slider> lookSensitivity;
    Ref<Slider> soundVolume;
    Ref<Toggle> invertLook;
    Ref<Slider> fieldOfView;
    Ref<Text> fieldOfViewText;
    Ref<Text> qualityText;
    Ref<Toggle> fullscreen;
    Ref<GameObject> fullscreenRow;  // hidden where there is no window to leave
    Ref<Toggle> gyroAim;
    Ref<Slider> gyroSensitivity;
    Ref<GameObject> gyroRow;  // hidden where no gyroscope reports

    // Applies the stored settings as the scene starts, whether or not the panel is ever opened.
    void start() override;
    // Shows the panel with the values as stored now.
    void Open();
    void Close();
    void SetLookSensitivity(float value);
    void SetSoundVolume(float value);
    void SetInvertLook(bool on);
    void SetFieldOfView(float degrees);
    // 1 low, 2 medium, 3 high.
    void SetGraphicsQuality(int quality);
    void SetFullscreen(bool on);
    void SetGyroAim(bool on);
    // The profile's "GyroSensitivity", whole tenths.
    void SetGyroSensitivity(float tenths);

    static void bind(Binder<SettingsPanel>& b);

private:
    void showStored();
    void showFieldOfView(float degrees);
    void showQuality(int quality);
    PlayerSettings settings_;
};

}  // namespace game
