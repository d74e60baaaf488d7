/*
 * Keeps the music slider, the saved volume and a list of audio sources in step. start() carries
 * the stored value to the slider and the sources; a slider change goes the other way through
 * SetmusicValue(), which saves it and applies it at once.
 */
#include "game/profile/menu_setting_manager_script.h"

namespace game {

void menuSettingManagerScript::start() {
    pPms = preferenceManager ? preferenceManager->getComponent<playerPreferenceManagerScript>() : nullptr;
    // A volume never stored reads 0. The sources get the value even when there is no slider to
    // show it.
    const float v = store().getFloat(musicKey());
    // Showing the stored value is not a change by the player: nothing is written back.
    if (Slider* s = slider()) s->setValueWithoutNotify(v);
    SetvolumeOfAudioSources(v);
}

void menuSettingManagerScript::SetmusicValue() {
    Slider* s = slider();
    if (!s) return;
    const float v = s->value();
    store().setFloat(musicKey(), v);
    SetvolumeOfAudioSources(v);
}

void menuSettingManagerScript::SetvolumeOfAudioSources(float vol) {
    for (auto& o : audioSourcesUsed)
        if (o)
            if (auto* src = o->getComponent<AudioSource>()) {
                src->setMusic(true);
                src->setVolume(vol);
            }
}

// Asked for on each use, so it also works while pPms is unset; both branches give the same key as
// long as the profile's field keeps its initial value.
std::string menuSettingManagerScript::musicKey() const {
    return pPms ? pPms->MusicSensitivity : std::string(savedKey::MusicSensitivity);
}

Slider* menuSettingManagerScript::slider() const { return musicSlider ? musicSlider->getComponent<Slider>() : nullptr; }

void menuSettingManagerScript::bind(Binder<menuSettingManagerScript>& b) {
    b.field("musicSlider", &menuSettingManagerScript::musicSlider).required = true;
    b.field("audioSourcesUsed", &menuSettingManagerScript::audioSourcesUsed);
    b.field("preferenceManager", &menuSettingManagerScript::preferenceManager).required = true;
    b.field("pPms", &menuSettingManagerScript::pPms);
    b.method("SetmusicValue", &menuSettingManagerScript::SetmusicValue);
    b.method("SetvolumeOfAudioSources", &menuSettingManagerScript::SetvolumeOfAudioSources);
}

}  // namespace game
