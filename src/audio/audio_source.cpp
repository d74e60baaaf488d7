/*
 * Turns the settings of sound components into calls on the audio output and keeps the global
 * volumes. Each source registers with the AudioSystem in awake() and leaves in onDestroy(), so a
 * volume change can reach the voices already playing. Whether a source is playing is worked out
 * from the clock and the clip's length, not from the device, so game logic behaves the same
 * without sound. Once per frame the FrameEnd hook reclaims finished voices.
 */
#include "audio/audio_source.h"

#include <algorithm>

#include "audio/audio_system.h"
#include "engine/content.h"
#include "engine/engine.h"

namespace sf {

// With volume 0.5, scale 0.8 and both global and effects volume at 0.5, the gain is 0.1; for music
// it is 0.2.
float AudioSource::effectiveGain(float scale) const {
    if (mute) return 0;
    return volume * scale * (ignoreListenerVolume ? 1.0f : audio().globalVolume()) *
           (music ? 1.0f : audio().effectsVolume());
}

void AudioSource::setMusic(bool on) {
    music = on;
    refreshGain();
}

void AudioSource::refreshGain() {
    audioOutput().setGain(voice_, effectiveGain());
    // One-shots keep their own scale, so their relative loudness survives a volume change.
    for (auto& s : oneShots_) audioOutput().setGain(s.voice, effectiveGain(s.scale));
}

void AudioSource::setIgnoreListenerVolume(bool on) {
    ignoreListenerVolume = on;
    refreshGain();
}

void AudioSource::setVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    refreshGain();
}

// Restarts the clip if it is already sounding; one-shots carry on. The start time and record are
// set even when the output returns voice 0.
void AudioSource::play() {
    if (!clip) return;
    audioOutput().stop(voice_);
    voice_ = audioOutput().play(*clip, effectiveGain(), pitch, loop, spatialBlend > 0.5f, transform().position());
    startedAt_ = engine().time().unscaledTime;
    audio().recordStart(*clip);
}

void AudioSource::stop() {
    audioOutput().stop(voice_);
    voice_ = 0;
    startedAt_ = -1;
}

bool AudioSource::isPlaying() const {
    if (!clip || startedAt_ < 0) return false;
    if (loop) return true;
    // At pitch 2 a 3-second clip is over after 1.5 real seconds. The 0.01 floor matches the lowest
    // pitch the output uses.
    const double playedFor = (engine().time().unscaledTime - startedAt_) * std::max(pitch, 0.01f);
    return playedFor < clip->length;
}

void AudioSource::playOneShot(const AudioClip& c, float volumeScale) {
    const VoiceId v =
        audioOutput().play(c, effectiveGain(volumeScale), pitch, false, spatialBlend > 0.5f, transform().position());
    // Ended one-shots are pruned on each new one, which keeps the list from growing without end.
    std::erase_if(oneShots_, [](const OneShot& s) { return !audioOutput().isPlaying(s.voice); });
    if (v) oneShots_.push_back({v, volumeScale});
    audio().recordStart(c);
}

void AudioSource::awake() { audio().addSource(this); }

// Runs on every enabling, so switching an object off and on starts its clip again.
void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
    stop();
    // The system holds raw pointers; a source left in its list would be used after it is gone.
    audio().removeSource(this);
}

void AudioSource::lateUpdate() {
    // Only the main voice follows the object; one-shots stay where they started.
    if (spatialBlend > 0.5f && voice_) audioOutput().setPosition(voice_, transform().position());
}

void AudioSource::bind(Binder<AudioSource>& b) {
    b.field("clip", &AudioSource::clip);
    b.field("volume", &AudioSource::volume);
    b.field("music", &AudioSource::music);
    b.field("pitch", &AudioSource::pitch);
    b.field("loop", &AudioSource::loop);
    b.field("playOnAwake", &AudioSource::playOnAwake);
    b.field("mute", &AudioSource::mute);
    b.field("spatialBlend", &AudioSource::spatialBlend);
    b.field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume);
    b.method("Play", &AudioSource::play);
    b.method("Stop", &AudioSource::stop);
}

void AudioListener::lateUpdate() {
    const Transform& t = transform();
    // There is one listener, so with several of these components the last to update wins.
    audioOutput().setListener(t.position(), t.forward(), t.up());
}

// ---- AudioSystem --------------------------------------------------------------------------------

AudioSystem& audio() {
    static AudioSystem system;
    return system;
}

void AudioSystem::setGlobalVolume(float v) {
    globalVolume_ = std::clamp(v, 0.0f, 1.0f);
    refreshGains();
}

void AudioSystem::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    refreshGains();
}

void AudioSystem::addSource(AudioSource* s) { sources_.push_back(s); }
void AudioSystem::removeSource(AudioSource* s) { std::erase(sources_, s); }
void AudioSystem::refreshGains() {
    for (AudioSource* s : sources_) s->refreshGain();
}

void registerAudioAssets(ContentLibrary& content, ClipData keep) {
    // `keep` is captured by value because the loader can run after this function has returned.
    content.registerAssetKind({"clip", "audio", {".wav"},
                               [keep](const std::filesystem::path& p, std::string& error) -> std::shared_ptr<const void> {
                                   auto clip = std::make_shared<AudioClip>();
                                   if (!loadWavFile(p, *clip, error, keep)) return nullptr;
                                   return clip;
                               },
                               {}});
}

void registerAudioTypes(TypeRegistry& r) {
    r.add<AudioSource, Component>("AudioSource");
    r.add<AudioListener, Component>("AudioListener");
}

void installAudio(Engine& engine, bool openDevice) {
    if (openDevice) audioOutput().open();
    // The hook is added with or without a device; with no voices update() has nothing to do.
    engine.addHook(Engine::HookPoint::FrameEnd, [] { audioOutput().update(); });
}

}  // namespace sf
