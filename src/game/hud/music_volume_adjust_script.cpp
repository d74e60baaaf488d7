#include "game/hud/music_volume_adjust_script.h"

#include <string>

namespace sf {

namespace {

constexpr const char* kProfileType = "playerPreferenceManagerScript";
constexpr const char* kMusicKeyField = "MusicSensitivity";

// The profile component on `holder`, found by its registered type so the clock-and-sound code
// needs none of the profile's headers.
Component* profileOn(GameObject* holder) {
    const TypeInfo* type = registry().find(kProfileType);
    if (!holder || !type) return nullptr;
    for (auto& c : holder->components())
        if (c->type().isA(*type)) return c.get();
    return nullptr;
}

// The key name the profile holds for the music volume; its own name when the profile is missing.
std::string musicKey(const Component* profile) {
    if (profile) {
        if (const FieldInfo* f = profile->type().field(kMusicKeyField); f && f->get) {
            const Value v = f->get(*profile);
            if (auto* s = std::get_if<std::string>(&v); s && !s->empty()) return *s;
        }
    }
    return kMusicKeyField;
}

}  // namespace

void musicVolumeAdjustScript::awake() {
    pPms = profileOn(playerPreference.get());
    if (!pPms) game::log().write("musicVolumeAdjustScript: no player profile on playerPreference; using the default key");
    auto* source = gameObject().getComponent<AudioSource>();
    if (!source) return;
    source->setVolume(game::store().getFloat(musicKey(pPms.get())));
}

void musicVolumeAdjustScript::bind(Binder<musicVolumeAdjustScript>& b) {
    b.field("playerPreference", &musicVolumeAdjustScript::playerPreference).required = true;
    b.field("pPms", &musicVolumeAdjustScript::pPms);
}

}  // namespace sf
