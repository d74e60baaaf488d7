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
    if (containsWord(n, {"shoot", "fire", "attack", "hit", "recoil"})) return AnimKind::Shoot;
    if (containsWord(n, {"walk", "run", "move"})) return AnimKind::Walk;
    return AnimKind::Idle;
}

float Animator::lengthOf(AnimKind k) {
    switch (k) {
        case AnimKind::Shoot: return 0.25f;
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

void Animator::enter(const std::string& s) {
    state_ = s;
    stateTime_ = 0;
}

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
            const bool oneShotRunning = stateKind() == AnimKind::Shoot && stateTime_ < lengthOf(AnimKind::Shoot);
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
    const bool walking = k == AnimKind::Walk || (k == AnimKind::Shoot && walkWeight_ > 0.5f && [&] {
        for (auto& [name, on] : bools_)
            if (on && animKindOf(name) == AnimKind::Walk) return true;
        return false;
    }());
    walkWeight_ = std::clamp(walkWeight_ + (walking ? dt : -dt) * 5, 0.0f, 1.0f);
    phase_ = std::fmod(phase_ + dt * 9.0f * walkWeight_, 6.2831853f);
    pose_.walkPhase = phase_;
    pose_.walkWeight = k == AnimKind::Death ? 0 : walkWeight_;
    const float shootT = k == AnimKind::Shoot ? stateTime_ / lengthOf(AnimKind::Shoot) : 1;
    pose_.recoil = shootT < 1 ? (1 - shootT) * (1 - shootT) : 0;  // the kick is at once, the recovery eases
    pose_.pulse = pose_.recoil;
    const float deathT = k == AnimKind::Death ? std::min(stateTime_ / lengthOf(AnimKind::Death), 1.0f) : 0;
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
