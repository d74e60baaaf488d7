#include "render/animator.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/engine.h"

namespace sf {

namespace {
bool containsWord(std::string_view name, std::initializer_list<const char*> words) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* w : words)
        if (lower.find(w) != std::string::npos) return true;
    return false;
}
}  // namespace

AnimKind animKindOf(std::string_view n) {
    if (containsWord(n, {"death", "die", "dead"})) return AnimKind::Death;
    if (containsWord(n, {"reload"})) return AnimKind::Reload;
    if (containsWord(n, {"hit", "flinch"})) return AnimKind::Hit;
    if (containsWord(n, {"shoot", "fire", "attack", "recoil"})) return AnimKind::Shoot;
    if (containsWord(n, {"walk", "run", "move"})) return AnimKind::Walk;
    return AnimKind::Idle;
}

float Animator::lengthOf(AnimKind k) {
    switch (k) {
        case AnimKind::Shoot: return 0.25f;
        case AnimKind::Hit: return 0.35f;
        case AnimKind::Reload: return 1.5f;
        case AnimKind::Death: return 1.0f;
        default: return 1.0f;
    }
}

void Animator::awake() {
    for (const std::string& b : bools) bools_.try_emplace(b, false);
    for (const std::string& t : triggers) triggers_.try_emplace(t, false);
    if (state_.empty()) enter(defaultState);
}

void Animator::setBool(std::string_view name, bool value) {
    auto it = bools_.find(name);
    if (it == bools_.end()) bools_.emplace(std::string(name), value);
    else it->second = value;
}

bool Animator::getBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::setTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end()) triggers_.emplace(std::string(name), true);
    else it->second = true;
}

void Animator::resetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it != triggers_.end()) it->second = false;
}

bool Animator::getTrigger(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

void Animator::play(std::string_view s) { enter(s.empty() ? defaultState : std::string(s)); }

void Animator::play(std::string_view s, float seconds) {
    enter(std::string(s));
    stateLength_ = seconds;
}

void Animator::enter(const std::string& s) {
    state_ = s;
    stateTime_ = 0;
    stateLength_ = 0;
}

namespace {
bool isOneShot(AnimKind k) { return k == AnimKind::Shoot || k == AnimKind::Hit || k == AnimKind::Reload; }
}  // namespace

void Animator::update() {
    const float dt = engine().time().deltaTime * speed;
    if (dt <= 0) return;
    stateTime_ += dt;

    if (stateKind() != AnimKind::Death) {
        // The rules in order: a true death bool, any pending trigger (death first), a finished
        // one-shot going back, then the looping state the bools ask for.
        std::string next;
        for (auto& [name, on] : bools_)
            if (on && animKindOf(name) == AnimKind::Death) next = name;
        if (next.empty()) {
            for (auto& [name, on] : triggers_)
                if (on && (next.empty() || animKindOf(name) == AnimKind::Death)) next = name;
            if (!next.empty()) triggers_[next] = false;
        }
        if (!next.empty()) {
            enter(next);
        } else {
            const bool oneShotRunning = isOneShot(stateKind()) && stateTime_ < currentLength();
            if (!oneShotRunning) {
                std::string loop = defaultState;
                for (auto& [name, on] : bools_)
                    if (on && animKindOf(name) == AnimKind::Walk) {
                        loop = name;
                        break;
                    }
                if (loop != state_) enter(loop);
            }
        }
    }

    // The pose: walking eases in and out so a stop does not snap the legs straight.
    const AnimKind k = stateKind();
    // A one-shot over a walk keeps the legs going (shooting on the move).
    std::string_view loopAsked;
    for (auto& [name, on] : bools_)
        if (on && animKindOf(name) == AnimKind::Walk) {
            loopAsked = name;
            break;
        }
    const bool walking = k == AnimKind::Walk || (isOneShot(k) && walkWeight_ > 0.5f && !loopAsked.empty());
    const bool running = walking && containsWord(k == AnimKind::Walk ? std::string_view(state_) : loopAsked, {"run"});
    walkWeight_ = std::clamp(walkWeight_ + (walking ? dt : -dt) * 5, 0.0f, 1.0f);
    runWeight_ = std::clamp(runWeight_ + (running ? dt : -dt) * 4, 0.0f, 1.0f);
    phase_ = std::fmod(phase_ + dt * (9.0f + 4.0f * runWeight_) * walkWeight_, 6.2831853f);
    pose_.walkPhase = phase_;
    pose_.walkWeight = k == AnimKind::Death ? 0 : walkWeight_;
    pose_.run = runWeight_;
    // A one-shot's progress; the kick and the flinch are at once and ease back.
    const float t = isOneShot(k) ? std::min(stateTime_ / currentLength(), 1.0f) : 1;
    const float fade = (1 - t) * (1 - t);
    pose_.recoil = k == AnimKind::Shoot ? fade : 0;
    pose_.hit = k == AnimKind::Hit ? fade : 0;
    pose_.reload = k == AnimKind::Reload && t < 1 ? t : 0;
    pose_.pulse = pose_.recoil;
    const float deathT = k == AnimKind::Death ? std::min(stateTime_ / currentLength(), 1.0f) : 0;
    pose_.death = deathT * deathT * (3 - 2 * deathT);
}

void Animator::bind(Binder<Animator>& b) {
    b.field("defaultState", &Animator::defaultState);
    b.field("bools", &Animator::bools);
    b.field("triggers", &Animator::triggers);
    b.field("speed", &Animator::speed);
    b.method("SetTrigger", &Animator::setTriggerByName);
    b.method("ResetTrigger", &Animator::resetTriggerByName);
    b.method("Play", &Animator::playByName);
}

}  // namespace sf
