/*
 * Marks each listed source once at start, skipping empty slots; a source added to the list later
 * is not marked.
 */
#include "game/hud/ignore_audio_listener.h"

namespace game {

void IgnoreAudioListener::start() {
    for (auto& source : ignorelistner)
        if (source) source->setIgnoreListenerVolume(true);
}

void IgnoreAudioListener::bind(Binder<IgnoreAudioListener>& b) {
    b.field("ignorelistner", &IgnoreAudioListener::ignorelistner);
}

}  // namespace game
