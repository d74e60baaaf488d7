#pragma once
// What the game uses of the audio layer: clips, sources, one-shots and the global volume.
#include "audio/audio_source.h"
#include "audio/audio_system.h"

namespace game {
using sf::AudioClip;
using sf::AudioSource;
inline float globalVolume() { return sf::audio().globalVolume(); }
inline void setGlobalVolume(float v) { sf::audio().setGlobalVolume(v); }
// Plays `clip` once through the audio source on `owner`'s object; no clip or no source: silence.
inline void playOwnOneShot(const sf::Component& owner, const AudioClip* clip) {
    if (auto* source = owner.getComponent<AudioSource>(); source && clip) source->playOneShot(*clip);
}
// The player's sound-effects volume: every source that is not music.
inline void setEffectsVolume(float v) { sf::audio().setEffectsVolume(v); }
}  // namespace game
