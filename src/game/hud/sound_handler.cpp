/*
 * Plays the game's one-shot effects through a single AudioSource, each group with its own volume
 * scale. The Trigger methods choose a clip list or a single clip, playRandom() picks from a list,
 * and everything ends in playOne(). The start sound and the kill lines are delayed by booking a
 * Trigger method by name.
 */
#include "game/hud/sound_handler.h"

namespace game {

void SoundHandler::awake() {
    // The first handler to awake keeps the place; a later one does not replace it while the
    // reference is set.
    if (!instance) instance = this;
}

void SoundHandler::start() { invoke("TriggerStartSFX", kStartDelay); }

void SoundHandler::TriggerStartSFX() { playRandom(Atstart, kStartScale); }
void SoundHandler::TriggerHitenemySFX() { playRandom(hitEnemy, kHitEnemyScale); }
void SoundHandler::TriggerReoadingSFX() { playRandom(reoading, kReloadScale); }
void SoundHandler::TriggerBoombsoundSFX() { playRandom(Boombsound, kGrenadeScale); }
void SoundHandler::TriggerMedkitsoundSFX() { playOne(Medkitsound, kSingleClipScale); }
void SoundHandler::TriggerClicksoundSFX() { playOne(clicksound, kSingleClipScale); }

// Each kill books its own line, so quick kills are each answered.
void SoundHandler::killedvoicever() { invoke("TriggerHitenemySFX", kVoiceLineDelay); }

// An empty list is silent, and must return early because there is no index to pick. The upper
// bound counts as exclusive: three clips give 0, 1 or 2.
void SoundHandler::playRandom(const std::vector<const AudioClip*>& clips, float volumeScale) {
    if (clips.empty()) return;
    const int pick = random().range(0, static_cast<int>(clips.size()));
    playOne(clips[pick], volumeScale);
}

void SoundHandler::playOne(const AudioClip* clip, float volumeScale) {
    if (!clip || !aSource) return;
    aSource->playOneShot(*clip, volumeScale);  // overlapping effects mix; nothing is cut off
    // Reached only when a sound was played; a missing clip or source leaves the previous scale.
    lastScale_ = volumeScale;
}

void SoundHandler::bind(Binder<SoundHandler>& b) {
    b.field("aSource", &SoundHandler::aSource).required = true;
    b.field("reoading", &SoundHandler::reoading);
    b.field("hitEnemy", &SoundHandler::hitEnemy);
    b.field("Atstart", &SoundHandler::Atstart);
    b.field("Boombsound", &SoundHandler::Boombsound);
    b.field("Medkitsound", &SoundHandler::Medkitsound);
    b.field("clicksound", &SoundHandler::clicksound);
    // The names of this method and of TriggerHitenemySFX must match the strings given to invoke()
    // above.
    b.method("TriggerStartSFX", &SoundHandler::TriggerStartSFX);
    b.method("TriggerHitenemySFX", &SoundHandler::TriggerHitenemySFX);
    b.method("TriggerReoadingSFX", &SoundHandler::TriggerReoadingSFX);
    b.method("TriggerBoombsoundSFX", &SoundHandler::TriggerBoombsoundSFX);
    b.method("TriggerMedkitsoundSFX", &SoundHandler::TriggerMedkitsoundSFX);
    b.method("TriggerClicksoundSFX", &SoundHandler::TriggerClicksoundSFX);
    b.method("killedvoicever", &SoundHandler::killedvoicever);
}

}  // namespace game
