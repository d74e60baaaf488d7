#include "render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/display_settings.h"
#include "engine/engine.h"

namespace sf {

namespace {
// name burst rate dur life speed spread gravity drag size colours additive multicolour glow
const ParticlePreset kPresets[] = {
    {"muzzle", 8, 0, 0.08f, 0.04f, 0.08f, 1.0f, 3.0f, 14, 0, 4, 0.16f, 0.04f, {1, 0.9f, 0.45f, 1}, {1, 0.35f, 0.05f, 0}, true, false, 7},
    {"blood", 24, 0, 0.3f, 0.35f, 0.7f, 1.5f, 3.5f, 55, 9.8f, 1, 0.07f, 0.05f, {0.55f, 0.02f, 0.02f, 1}, {0.3f, 0, 0, 0}, false, false, 0},
    {"sparks", 18, 0, 0.2f, 0.2f, 0.5f, 3.0f, 7.0f, 70, 9.8f, 1, 0.04f, 0.02f, {1, 0.95f, 0.6f, 1}, {1, 0.5f, 0.1f, 0}, true, false, 0},
    {"coins", 14, 0, 0.5f, 0.8f, 1.2f, 2.0f, 4.0f, 35, 9.8f, 0.5f, 0.14f, 0.12f, {1, 0.82f, 0.15f, 1}, {1, 0.7f, 0.1f, 0}, false, false, 0},
    {"explosion", 60, 0, 1.2f, 0.5f, 1.2f, 2.0f, 7.0f, 180, -1.5f, 2.5f, 0.45f, 1.3f, {1, 0.5f, 0.12f, 0.45f}, {0.25f, 0.08f, 0.03f, 0}, true, false, 14},
    {"dust", 14, 0, 0.1f, 0.35f, 0.6f, 0.8f, 2.4f, 45, 1.5f, 3.5f, 0.06f, 0.2f, {0.5f, 0.46f, 0.4f, 0.85f}, {0.45f, 0.41f, 0.36f, 0}, false, false, 0},
    {"splinters", 7, 0, 0.1f, 0.3f, 0.55f, 2.0f, 4.5f, 40, 9.8f, 1, 0.035f, 0.03f, {0.58f, 0.4f, 0.2f, 1}, {0.45f, 0.3f, 0.15f, 0.7f}, false, false, 0},
    {"victory", 10, 70, 3.0f, 1.5f, 2.5f, 3.0f, 6.0f, 30, 3.5f, 0.8f, 0.1f, 0.1f, {1, 1, 1, 1}, {1, 1, 1, 0}, false, true, 0},
};
const Color kConfetti[] = {{1, 0.2f, 0.2f, 1}, {0.2f, 0.9f, 0.3f, 1}, {0.25f, 0.5f, 1, 1}, {1, 0.9f, 0.2f, 1}, {0.9f, 0.3f, 1, 1}};
// A limit per system: emit() drops the rest of a burst once it is reached.
constexpr size_t kMaxParticles = 2000;
}  // namespace

const ParticlePreset* findParticlePreset(const std::string& name) {
    for (const ParticlePreset& p : kPresets)
        if (name == p.name) return &p;
    return nullptr;
}

// An unknown preset name falls back to row 2 of the table, the sparks, so reordering the rows
// changes the fallback.
const ParticlePreset& ParticleSystem::look() const {
    const ParticlePreset* p = findParticlePreset(preset);
    return p ? *p : kPresets[2];
}

float ParticleSystem::cycleLength() const { return duration > 0 ? duration : look().duration; }

// A xorshift generator. A state of zero would stay zero for good, so zero means "not seeded yet"
// and the seed has its lowest bit set. The top 24 bits fit a float exactly, which keeps the result
// below 1.
float ParticleSystem::random01() {
    if (rng_ == 0) rng_ = static_cast<uint32_t>(creationSeq() * 2654435761u) | 1u;
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

// Both flags are tested, so a system that has finished emitting but still shows particles starts
// again, keeping the old ones.
void ParticleSystem::play() {
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    emitDebt_ = 0;
    emit(look().burst);
}

void ParticleSystem::stop() {
    playing_ = emitting_ = false;
}

void ParticleSystem::onEnable() {
    if (playOnAwake) {
        // Cleared first, or play() could take the system for one already running and skip the
        // burst.
        playing_ = emitting_ = false;
        play();
    }
}

void ParticleSystem::onDisable() {
    playing_ = emitting_ = false;
    particles_.clear();
}

void ParticleSystem::emit(int count) {
    if (count <= 0) return;
    // Lower graphics quality draws fewer particles of each effect, never none.
    count = std::max(1, static_cast<int>(std::ceil(static_cast<float>(count) * displaySettings().particleDensity())));
    const ParticlePreset& p = look();
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Quat rot = t.rotation();
    const float spread = glm::radians(std::clamp(p.spreadDegrees, 0.0f, 180.0f));
    for (int i = 0; i < count && particles_.size() < kMaxParticles; ++i) {
        // A direction inside the cone around forward, spread evenly over the cap's area.
        const float cosA = 1 - random01() * (1 - std::cos(spread));
        const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
        const float phi = random01() * 6.2831853f;
        const Vec3 local{sinA * std::cos(phi), sinA * std::sin(phi), cosA};
        Particle q;
        q.position = origin;
        q.velocity = rot * local * (p.speedMin + (p.speedMax - p.speedMin) * random01());
        q.life = p.lifeMin + (p.lifeMax - p.lifeMin) * random01();
        q.size = p.sizeStart * sizeScale;
        q.color = p.multicolour ? kConfetti[static_cast<size_t>(random01() * 4.999f)] : p.colorStart;
        particles_.push_back(q);
    }
}

void ParticleSystem::update() {
    const float dt = engine().time().deltaTime;
    if (dt <= 0) return;
    const ParticlePreset& p = look();
    if (emitting_) {
        time_ += dt;
        const float len = cycleLength();
        if (time_ >= len) {
            if (looping) {
                // The overshoot carries into the next cycle, so a loop keeps its pace; the floor
                // keeps fmod from dividing by zero. A frame longer than several cycles still gives
                // one burst.
                time_ = std::fmod(time_, std::max(len, 0.001f));
                emit(p.burst);
            } else {
                emitting_ = false;
            }
        }
        if (emitting_ && p.rate > 0) {
            // Fractions of a particle are carried over: 70 per second at 1/60 s owes 1.17, so one
            // is emitted and 0.17 waits.
            emitDebt_ += p.rate * dt;
            const int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            emit(n);
        }
    }
    // Clamped at zero, as a long frame with strong drag would otherwise turn the velocity round.
    const float keep = std::max(0.0f, 1 - p.drag * dt);
    for (Particle& q : particles_) {
        q.age += dt;
        q.velocity.y -= p.gravity * dt;
        q.velocity *= keep;
        q.position += q.velocity * dt;
        const float f = std::clamp(q.age / q.life, 0.0f, 1.0f);
        q.size = (p.sizeStart + (p.sizeEnd - p.sizeStart) * f) * sizeScale;
        // A multicolour particle keeps the colour it drew at birth; its alpha alone follows the
        // preset.
        const Color from = p.multicolour ? q.color : p.colorStart;
        q.color = {from.r + (p.colorEnd.r - from.r) * (p.multicolour ? 0 : f),
                   from.g + (p.colorEnd.g - from.g) * (p.multicolour ? 0 : f),
                   from.b + (p.colorEnd.b - from.b) * (p.multicolour ? 0 : f),
                   p.colorStart.a + (p.colorEnd.a - p.colorStart.a) * f};
    }
    std::erase_if(particles_, [](const Particle& q) { return q.age >= q.life; });
    // Tested after the removal, so the flag drops in the same frame as the last particle.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::bind(Binder<ParticleSystem>& b) {
    b.field("preset", &ParticleSystem::preset).choices({"muzzle", "blood", "sparks", "coins", "explosion", "dust", "splinters", "victory"});
    b.field("playOnAwake", &ParticleSystem::playOnAwake);
    b.field("duration", &ParticleSystem::duration).range(0, 3600);
    b.field("looping", &ParticleSystem::looping);
    b.field("sizeScale", &ParticleSystem::sizeScale).range(0, 100);
    b.method("Play", &ParticleSystem::play);
    b.method("Stop", &ParticleSystem::stop);
}

}  // namespace sf
