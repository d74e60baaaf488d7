#pragma once
// Particle effects: muzzle flame, blood, sparks, dust and splinters, coin bursts, explosions, the
// victory effect.
// Simulated in the engine's frame on game time, so a headless run holds the same particles as a
// window would show, and a paused game freezes them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/behaviour.h"

namespace sf {

struct Particle {
    Vec3 position{0}, velocity{0};
    float age = 0, life = 1;
    float size = 0.1f;
    Color color{1, 1, 1, 1};
};

// How a preset looks and moves; also used by the renderer (additive or blended).
struct ParticlePreset {
    const char* name;
    int burst;              // particles at the start of each cycle
    float rate;             // particles per second while emitting
    float duration;         // seconds of one cycle
    float lifeMin, lifeMax;
    float speedMin, speedMax;
    float spreadDegrees;    // cone around the object's forward (180: every direction)
    float gravity;          // metres per second squared along -y (negative: rising)
    float drag;             // fraction of speed lost per second
    float sizeStart, sizeEnd;
    Color colorStart, colorEnd;
    bool additive;
    bool multicolour;       // victory confetti: each particle picks a bright colour
    float glowRange;        // metres a flash or a blast lights round it while it shows (0: none)
};

const ParticlePreset* findParticlePreset(const std::string& name);

class ParticleSystem : public Component {
public:
    std::string preset = "sparks";  // muzzle, blood, sparks, dust, splinters, coins, explosion, victory
    bool playOnAwake = true;        // plays whenever the object is activated
    float duration = 0;             // seconds of one cycle; 0: the preset's
    bool looping = false;
    float sizeScale = 1;

    // Starts a new cycle (a system already playing carries on).
    void play();
    // Stops emitting; particles already out fade as they would.
    void stop();
    // Emitting, or still showing particles after a play that was not stopped.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    const ParticlePreset& look() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;
    static void bind(Binder<ParticleSystem>& b);

private:
    void emit(int count);
    float random01();
    float cycleLength() const;
    std::vector<Particle> particles_;
    bool playing_ = false, emitting_ = false;
    float time_ = 0, emitDebt_ = 0;
    uint32_t rng_ = 0;  // its own generator: effects must not shift the game's random sequence
};

}  // namespace sf
