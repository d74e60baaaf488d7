#pragma once
// The engine's sound state: the global (listener) volume, the sources that play, and a record of
// every clip started, which scenarios and tests read back. Output goes through AudioOutput.
#include <string>
#include <vector>

#include "audio/audio_clip.h"
#include "engine/registry.h"

namespace sf {

class AudioSource;
class ContentLibrary;
class Engine;

template <>
struct AssetKind<AudioClip> {
    static constexpr const char* name = "clip";
};

class AudioSystem {
public:
    float globalVolume() const { return globalVolume_; }
    void setGlobalVolume(float v);
    // The player's sound-effects setting: scales every source that is not music (0..1).
    float effectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float v);

    // Every clip started (a play or a one-shot) since the start or the last clearRecord().
    const std::vector<std::string>& started() const { return started_; }
    void recordStart(const AudioClip& clip) { started_.push_back(clip.name); }
    void clearRecord() { started_.clear(); }

    void addSource(AudioSource* s);
    void removeSource(AudioSource* s);
    // Re-applies gains after a change of the global volume or of a source's exemption.
    void refreshGains();

private:
    float globalVolume_ = 1;
    float effectsVolume_ = 1;
    std::vector<std::string> started_;
    std::vector<AudioSource*> sources_;
};

AudioSystem& audio();

// Registers the clip asset kind (audio/*.wav) and the audio components.
void registerAudioAssets(ContentLibrary& content, ClipData keep = ClipData::Samples);
void registerAudioTypes(TypeRegistry& r);
// Keeps the listener and voices up to date each frame, on the output device when `openDevice`.
// Without one every source still plays for its clip's length and is recorded: only no sound comes out.
void installAudio(Engine& engine, bool openDevice);

}  // namespace sf
