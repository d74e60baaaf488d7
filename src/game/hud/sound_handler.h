#pragma once
// The play scenes' sound-effect handler: short one-shots on one source, a random recording per kind.
#include <vector>

#include "game/platform/audio.h"
#include "game/platform/engine.h"

namespace game {

class SoundHandler : public Behaviour {
public:
    static inline Ref<SoundHandler> instance;

    void TriggerStartSFX();
    void TriggerHitenemySFX();
    void TriggerReoadingSFX();
    void TriggerBoombsoundSFX();
    void TriggerMedkitsoundSFX();
    void TriggerClicksoundSFX();
    // A fighter died: its voice line follows a little later, one per kill.
    void killedvoicever();

    Ref<AudioSource> aSource;
    std::vector<const AudioClip*> reoading;
    std::vector<const AudioClip*> hitEnemy;
    std::vector<const AudioClip*> Atstart;
    std::vector<const AudioClip*> Boombsound;
    const AudioClip* Medkitsound = nullptr;
    const AudioClip* clicksound = nullptr;

    // Loudness of each kind of effect, relative to the source's own volume.
    static constexpr float kStartScale = 0.7f;
    static constexpr float kHitEnemyScale = 0.8f;
    static constexpr float kReloadScale = 0.5f;
    static constexpr float kGrenadeScale = 0.6f;
    static constexpr float kSingleClipScale = 1.0f;
    static constexpr float kStartDelay = 1.5f;
    static constexpr float kVoiceLineDelay = 0.7f;

    // The volume scale of the last effect played (negative before the first), for the console.
    float lastVolumeScale() const { return lastScale_; }

    void awake() override;
    void start() override;

    static void bind(Binder<SoundHandler>& b);

private:
    void playRandom(const std::vector<const AudioClip*>& clips, float volumeScale);
    void playOne(const AudioClip* clip, float volumeScale);
    float lastScale_ = -1;
};

}  // namespace game
