#pragma once
// The sound device: a fixed pool of OpenAL voices playing clips, flat or placed in the world.
// Main thread only. Without a device every call still works and plays nothing.
#include <AL/al.h>
#include <AL/alc.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "audio/audio_clip.h"

namespace sf {

using VoiceId = uint32_t;  // 0 = none; ids are never reused, so a stale id is harmless

class AudioOutput {
public:
    static constexpr int kMaxVoices = 64;

    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device; if none can be opened, logs one line and stays silent.
    bool open();
    // Stops everything and releases the device; the output is silent afterwards.
    void close();
    // True while a device is open.
    bool hasDevice() const { return context_ != nullptr; }

    // Starts a clip with a final gain (volume already applied); uploads it on first use. 0 when silent.
    // Spatial voices sit at `position` in world space (y up, +z forward, +x right); others play flat.
    VoiceId play(const AudioClip& clip, float gain, float pitch, bool loop, bool spatial, glm::vec3 position);
    // Stops a voice; unknown or finished ids are ignored.
    void stop(VoiceId voice);
    // Changes a live voice's gain.
    void setGain(VoiceId voice, float gain);
    // Changes a live voice's pitch (1 = as recorded).
    void setPitch(VoiceId voice, float pitch);
    // Moves a live spatial voice.
    void setPosition(VoiceId voice, glm::vec3 position);
    // True while the device is still playing the voice.
    bool isPlaying(VoiceId voice) const;
    // Places the listener (the camera) in world space.
    void setListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up);
    // Reclaims voices that finished; call once a frame.
    void update();

    // Drops a clip's uploaded copy, stopping its voices; call before freeing or changing a played clip.
    void forget(const AudioClip& clip);
    // Voices currently held (playing, or finished and not yet reclaimed).
    int activeVoices() const;

private:
    struct Voice {
        ALuint source = 0;
        VoiceId id = 0;  // 0 = free
        bool loop = false;
        uint64_t started = 0;  // play order, for stealing the oldest
        ALuint buffer = 0;
    };
    struct Upload {
        ALuint buffer = 0;
        const int16_t* data = nullptr;  // what was uploaded, to notice a different clip at a reused address
        std::size_t count = 0;
        int sampleRate = 0;
        int channels = 0;
    };

    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    Voice* takeVoice();
    void release(Voice& v);
    void dropBuffer(ALuint buffer);
    ALuint bufferFor(const AudioClip& clip);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::vector<Voice> voices_;
    std::unordered_map<const AudioClip*, Upload> uploads_;
    VoiceId lastId_ = 0;
    uint64_t playCount_ = 0;
};

// The process-wide output the game plays through.
AudioOutput& audioOutput();

}  // namespace sf
