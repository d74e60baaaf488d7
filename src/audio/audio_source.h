#pragma once
// A sound source on an object: its clip, volume and pitch, playback and one-shots. A source plays
// for the length of its clip at its pitch, in real time (sound goes on while the game is paused).
#include "audio/audio_clip.h"
#include "audio/audio_output.h"
#include "engine/behaviour.h"

namespace sf {

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float spatialBlend = 0;  // 0: 2D, 1: positional
    bool ignoreListenerVolume = false;  // exempt from the global volume
    bool music = false;                 // follows the music setting, not the sound-effects volume

    void play();
    void stop();
    void playOneShot(const AudioClip& c, float volumeScale = 1);
    bool isPlaying() const;
    void setIgnoreListenerVolume(bool on);
    void setVolume(float v);
    void setMusic(bool on);
    // The gain the device gets: volume, times the global volume unless exempt, times the
    // sound-effects volume unless it is music.
    float effectiveGain(float scale = 1) const;
    void refreshGain();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void lateUpdate() override;  // follows the object's position

    static void bind(Binder<AudioSource>& b);

private:
    VoiceId voice_ = 0;
    double startedAt_ = -1;  // real time of the last play()
    struct OneShot { VoiceId voice; float scale; };
    std::vector<OneShot> oneShots_;
};

// Marks the object whose position is the listener's (the player's camera).
class AudioListener : public Component {
public:
    void lateUpdate() override;
};

}  // namespace sf
