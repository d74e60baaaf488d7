#pragma once
// The play scenes' sound-effect handler: short one-shots on one source, a random recording per kind.
#include <vector>

#include "game/platform/audio.h"
#include "game/platform/engine.h"

namespace sf {

class SoundHandler : public sf::Behaviour {
public:
    static inline sf::Ref<SoundHandler> instance;

    void TriggerStartSFX();
    void TriggerHitenemySFX();
    void TriggerReoadingSFX();
    void TriggerBoombsoundSFX();
    void TriggerMedkitsoundSFX();
    void TriggerClicksoundSFX();
    // A fighter died: its voice line follows a little later, one per kill.
    void killedvoicever();

    sf::Ref<sf::AudioSource> aSource;
    std::vector<const sf::AudioClip*> reoading;
    std::vector<const sf::AudioClip*> hitEnemy;
    std::vector<const sf::AudioClip*> Atstart;
    std::vector<const sf::AudioClip*> Boombsound;
    const sf::AudioClip* Medkitsound = nullptr;
    const sf::AudioClip* clicksound = nullptr;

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

    static void bind(sf::Binder<SoundHandler>& b);

private:
    void playRandom(const std::vector<const sf::AudioClip*>& clips, float volumeScale);
    void playOne(const sf::AudioClip* clip, float volumeScale);
    float lastScale_ = -1;
};

}  // namespace sf

// Game code outside namespace sf reaches it by its plain name too.
namespace game {
using sf::SoundHandler;
}  // namespace game
