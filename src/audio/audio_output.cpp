/*
 * Plays clips through OpenAL with a pool of sources that open() creates once and play() hands out
 * again and again. A play() call finds or makes the clip's buffer, takes a voice, sets its
 * properties and returns a fresh id; later calls look the voice up by that id and do nothing once
 * it has been released. Buffers are cached by clip address and shared between voices, so a voice
 * must let go of its buffer before the buffer is deleted. Without an open context there are no
 * voices, and play() returns 0.
 */
#include "audio/audio_output.h"

#include <cmath>
#include <string>

#include "engine/log.h"

namespace sf {
namespace {

// Our world is left-handed (+z forward); OpenAL's is right-handed (-z forward).
glm::vec3 toAl(glm::vec3 v) {
    // One bad component discards the whole vector, so a NaN never reaches OpenAL.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return {0, 0, 0};
    // Flipping z alone changes handedness: (1, 2, 3) becomes (1, 2, -3). Positions and directions
    // both go through here, so they stay consistent.
    return {v.x, v.y, -v.z};
}

float safeGain(float g) { return g > 0.0f ? g : 0.0f; }  // NaN and negatives are silence

// NaN plays as recorded, and other values are held to 0.01..16: 0 becomes 0.01 and 40 becomes 16.
float safePitch(float p) {
    if (!(p == p)) return 1.0f;
    // A zero pitch would hold a one-shot voice forever.
    return p < 0.01f ? 0.01f : (p > 16.0f ? 16.0f : p);
}

// Rejects vectors too short to give a direction (length up to about 1e-6) and those whose squared
// length overflows or is NaN. The result is not normalised.
glm::vec3 directionOr(glm::vec3 v, glm::vec3 fallback) {
    float len2 = v.x * v.x + v.y * v.y + v.z * v.z;
    return std::isfinite(len2) && len2 > 1e-12f ? v : fallback;
}

}  // namespace

AudioOutput::~AudioOutput() { close(); }

// A failed attempt leaves both pointers null, so open() can be tried again later.
bool AudioOutput::open() {
    if (context_) return true;
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        log().write("audio: no output device could be opened; playing without sound");
        return false;
    }
    const char* deviceName = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    std::string name = deviceName ? deviceName : "?";
    context_ = alcCreateContext(device_, nullptr);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        log().write("audio: could not start OpenAL on device '" + name + "'; playing without sound");
        if (context_) alcDestroyContext(context_);
        context_ = nullptr;
        alcCloseDevice(device_);
        device_ = nullptr;
        return false;
    }
    // OpenAL keeps an error until it is read; clearing it here makes the first check in the loop
    // speak for alGenSources alone.
    alGetError();
    voices_.reserve(kMaxVoices);
    for (int i = 0; i < kMaxVoices; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;  // the device's own limit is lower: use what we got
        voices_.push_back({source});
    }
    if (voices_.empty()) {
        log().write("audio: device '" + name + "' gave no voices; playing without sound");
        close();
        return false;
    }
    // Full volume within a metre, halving with each doubling of distance past it.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // With these values the gain is 1 / distance past one metre: 0.25 at 4 m. Beyond 500 m it
    // stays at 1/500 instead of fading further.
    for (const Voice& v : voices_) {
        alSourcef(v.source, AL_REFERENCE_DISTANCE, 1.0f);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 1.0f);
        alSourcef(v.source, AL_MAX_DISTANCE, 500.0f);
    }
    setListener({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    log().write("audio: playing on '" + name + "' with " + std::to_string(voices_.size()) + " voices");
    return true;
}

// The order matters: sources are detached before their buffers go, since OpenAL refuses to delete
// a buffer in use, and the context goes before its device. The id counter is kept, so ids from
// before a reopen do not match new voices.
void AudioOutput::close() {
    if (!context_) return;
    for (Voice& v : voices_) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }
    voices_.clear();
    for (auto& [clip, upload] : uploads_) alDeleteBuffers(1, &upload.buffer);
    uploads_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    context_ = nullptr;
    alcCloseDevice(device_);
    device_ = nullptr;
}

AudioOutput::Voice* AudioOutput::find(VoiceId voice) {
    // Free voices carry id 0, so without this test a search for "none" would return one of them.
    if (voice == 0) return nullptr;
    for (Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

const AudioOutput::Voice* AudioOutput::find(VoiceId voice) const {
    return const_cast<AudioOutput*>(this)->find(voice);
}

// Frees the slot but keeps the OpenAL source for the next sound. Detaching the buffer is what
// allows dropBuffer() to delete it.
void AudioOutput::release(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.id = 0;
    v.buffer = 0;
    v.loop = false;
}

// Prefers a free voice, then one that has finished but was not yet reclaimed, then the one-shot
// with the lowest start number. With a loop started 1st and one-shots 5th and 9th, all still
// sounding, the 5th is cut. Returns null if there is nothing to take.
AudioOutput::Voice* AudioOutput::takeVoice() {
    for (Voice& v : voices_)
        if (v.id == 0) return &v;
    Voice* oldest = nullptr;
    for (Voice& v : voices_) {
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            release(v);
            return &v;
        }
        if (!v.loop && (!oldest || v.started < oldest->started)) oldest = &v;
    }
    // Loops (music, engines) are never cut for a one-shot; when only loops remain the new sound is dropped.
    if (oldest) release(*oldest);
    return oldest;
}

void AudioOutput::dropBuffer(ALuint buffer) {
    for (Voice& v : voices_)
        if (v.id != 0 && v.buffer == buffer) release(v);
    alDeleteBuffers(1, &buffer);
}

// Returns the clip's buffer, uploading when there is none or the cached one no longer matches; 0
// means the clip cannot be played. A clip loaded as ShapeOnly has no samples and ends at the count
// test.
ALuint AudioOutput::bufferFor(const AudioClip& clip) {
    if (clip.channels != 1 && clip.channels != 2) return 0;
    if (clip.sampleRate <= 0) return 0;
    // Counts whole frames only: 7 stereo values make 3 frames, so 6 are uploaded.
    const std::size_t count = clip.frames() * std::size_t(clip.channels);
    if (count == 0) return 0;

    auto it = uploads_.find(&clip);
    if (it != uploads_.end()) {
        const Upload& u = it->second;
        // Only the address and shape of the samples are compared. Values rewritten in place look
        // unchanged here, which is why forget() has to be called first.
        if (u.data == clip.samples.data() && u.count == count && u.sampleRate == clip.sampleRate &&
            u.channels == clip.channels)
            return u.buffer;
        dropBuffer(u.buffer);
        uploads_.erase(it);
    }

    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() == AL_NO_ERROR) {
        // The size is in bytes: one second of 44100 Hz stereo is 88200 values, or 176400 bytes.
        // OpenAL places only mono buffers in space; stereo ones play without positioning.
        alBufferData(buffer, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip.samples.data(),
                     ALsizei(count * sizeof(int16_t)), clip.sampleRate);
        if (alGetError() == AL_NO_ERROR) {
            uploads_[&clip] = {buffer, clip.samples.data(), count, clip.sampleRate, clip.channels};
            return buffer;
        }
        alDeleteBuffers(1, &buffer);
    }
    log().write("audio: could not upload clip '" + clip.name + "'");
    return 0;
}

VoiceId AudioOutput::play(const AudioClip& clip, float gain, float pitch, bool loop, bool spatial,
                          glm::vec3 position) {
    if (!context_) return 0;
    // The buffer comes before the voice, so a clip that cannot be uploaded does not cut off
    // another sound.
    const ALuint buffer = bufferFor(clip);
    if (!buffer) return 0;
    Voice* v = takeVoice();
    if (!v) return 0;

    const ALuint s = v->source;
    // A recycled voice still has its last sound's settings, so each property used here is set
    // again.
    alSourcei(s, AL_BUFFER, ALint(buffer));
    alSourcef(s, AL_GAIN, safeGain(gain));
    alSourcef(s, AL_PITCH, safePitch(pitch));
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Flat sounds ride on the listener: relative to it, at its centre.
    alSourcei(s, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    const glm::vec3 p = spatial ? toAl(position) : glm::vec3(0, 0, 0);
    alSource3f(s, AL_POSITION, p.x, p.y, p.z);
    alSourcePlay(s);

    // Skips 0 when the counter wraps, because 0 means no voice.
    if (++lastId_ == 0) ++lastId_;
    v->id = lastId_;
    v->loop = loop;
    v->started = ++playCount_;
    v->buffer = buffer;
    return v->id;
}

void AudioOutput::stop(VoiceId voice) {
    if (Voice* v = find(voice)) release(*v);
}

void AudioOutput::setGain(VoiceId voice, float gain) {
    if (Voice* v = find(voice)) alSourcef(v->source, AL_GAIN, safeGain(gain));
}

void AudioOutput::setPitch(VoiceId voice, float pitch) {
    if (Voice* v = find(voice)) alSourcef(v->source, AL_PITCH, safePitch(pitch));
}

void AudioOutput::setPosition(VoiceId voice, glm::vec3 position) {
    Voice* v = find(voice);
    if (!v) return;
    // Whether a voice is flat is not kept in Voice, so it is read back from the source.
    ALint relative = AL_FALSE;
    alGetSourcei(v->source, AL_SOURCE_RELATIVE, &relative);
    if (relative) return;  // flat voices stay on the listener
    const glm::vec3 p = toAl(position);
    alSource3f(v->source, AL_POSITION, p.x, p.y, p.z);
}

// A finished voice keeps its id until it is reclaimed, so finding it is not enough; the device's
// state decides.
bool AudioOutput::isPlaying(VoiceId voice) const {
    const Voice* v = find(voice);
    if (!v) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioOutput::setListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) {
    if (!context_) return;
    const glm::vec3 p = toAl(position);
    const glm::vec3 f = toAl(directionOr(forward, {0, 0, 1}));
    const glm::vec3 u = toAl(directionOr(up, {0, 1, 0}));
    // OpenAL expects six floats, forward then up. The default forward (0, 0, 1) arrives as (0, 0,
    // -1).
    const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void AudioOutput::update() {
    for (Voice& v : voices_) {
        if (v.id == 0) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) release(v);
    }
}

// Only the clip's address is used, never its samples. The buffer is dropped before the erase
// because its name lives in the map entry.
void AudioOutput::forget(const AudioClip& clip) {
    auto it = uploads_.find(&clip);
    if (it == uploads_.end()) return;
    dropBuffer(it->second.buffer);
    uploads_.erase(it);
}

int AudioOutput::activeVoices() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.id != 0;
    return n;
}

AudioOutput& audioOutput() {
    static AudioOutput output;
    return output;
}

}  // namespace sf
