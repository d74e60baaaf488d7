/*
 * Chooses an animation state from bool and trigger parameters and turns it into the numbers of a
 * procedural pose. Parameters live in two lists sorted by name, with the kind worked out from the
 * name when they are added. Each update advances the clock, picks the next state unless the
 * current one is a death, then eases the walk and run weights and fills pose_. State changes go
 * through enter, which restarts the clock.
 */
#include "render/animator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/engine.h"

namespace sf {

namespace {
// Finds the words anywhere in the name, whatever its case, so "Trunk" contains "run". The words
// themselves must be given in lower case.
bool containsWord(std::string_view name, std::initializer_list<const char*> words) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* w : words)
        if (lower.find(w) != std::string::npos) return true;
    return false;
}
}  // namespace

// The order of the tests decides names that hold several words: "RunAndShoot" is Shoot, because
// Walk is tested later.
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
    // Passing the current value back in declares the parameter without losing one that was set
    // before awake.
    for (const std::string& b : bools) set(bools_, b, getBool(b));
    for (const std::string& t : triggers) set(triggers_, t, getTrigger(t));
    // A state already entered by play() is kept.
    if (state_.empty()) enter(defaultState);
}

const Animator::Param* Animator::find(const Params& params, AnimParam param) {
    for (const Param& p : params)
        if (p.id == param.id()) return &p;
    return nullptr;
}

Animator::Param* Animator::find(Params& params, AnimParam param) {
    return const_cast<Param*>(find(std::as_const(params), param));
}

void Animator::set(Params& params, AnimParam param, bool on) {
    if (Param* p = find(params, param)) {
        p->on = on;
        return;
    }
    const std::string_view name = param.name();
    // Inserting in name order keeps the order in which update reads the parameters. The insertion
    // can move the elements, so Param pointers taken earlier must not be used after it.
    const auto at = std::lower_bound(params.begin(), params.end(), name,
                                     [](const Param& p, std::string_view n) { return p.name < n; });
    params.insert(at, Param{std::string(name), param.id(), animKindOf(name), containsWord(name, {"run"}), on});
}

void Animator::setBool(AnimParam param, bool value) { set(bools_, param, value); }

bool Animator::getBool(AnimParam param) const {
    const Param* p = find(bools_, param);
    return p && p->on;
}

void Animator::setTrigger(AnimParam param) { set(triggers_, param, true); }

void Animator::resetTrigger(AnimParam param) {
    if (Param* p = find(triggers_, param)) p->on = false;
}

bool Animator::getTrigger(AnimParam param) const {
    const Param* p = find(triggers_, param);
    return p && p->on;
}

void Animator::play(std::string_view s) { enter(s.empty() ? defaultState : std::string(s)); }

void Animator::play(std::string_view s, float seconds) {
    enter(std::string(s));
    // Must follow enter, which clears the length. Zero or less falls back to the length of the
    // state's kind.
    stateLength_ = seconds;
}

void Animator::enter(const std::string& s) {
    // Entering the same state again skips the name lookups but still restarts its clock, so
    // repeated shots each kick anew.
    if (s != state_) {
        state_ = s;
        stateKind_ = animKindOf(s);
        stateRuns_ = containsWord(s, {"run"});
    }
    stateTime_ = 0;
    stateLength_ = 0;
}

const Animator::Param* Animator::walkAsked() const {
    for (const Param& p : bools_)
        if (p.on && p.kind == AnimKind::Walk) return &p;
    return nullptr;
}

namespace {
bool isOneShot(AnimKind k) { return k == AnimKind::Shoot || k == AnimKind::Hit || k == AnimKind::Reload; }
}  // namespace

void Animator::update() {
    const float dt = engine().time().deltaTime * speed;
    // While time stands still the pose is frozen and triggers stay pending.
    if (dt <= 0) return;
    stateTime_ += dt;

    // Death ignores parameters; only play() leaves it.
    if (stateKind() != AnimKind::Death) {
        // The rules in order: a true death bool, any pending trigger (death first), a finished
        // one-shot going back, then the looping state the bools ask for.
        const Param* next = nullptr;
        for (const Param& b : bools_)
            if (b.on && b.kind == AnimKind::Death) next = &b;
        if (!next) {
            Param* pending = nullptr;
            // The first pending trigger in name order wins unless a death is pending. With "Hit"
            // and "Shoot" both set, Hit starts now and Shoot replaces it in the next update, since
            // triggers also interrupt a running one-shot.
            for (Param& t : triggers_)
                if (t.on && (!pending || t.kind == AnimKind::Death)) pending = &t;
            if (pending) pending->on = false;
            next = pending;
        }
        if (next) {
            enter(next->name);
        } else {
            const bool oneShotRunning = isOneShot(stateKind()) && stateTime_ < currentLength();
            // A looping state started by play() also ends here, unless it is the one the bools or
            // the default ask for.
            if (!oneShotRunning) {
                const Param* walk = walkAsked();
                const std::string& loop = walk ? walk->name : defaultState;
                // Entering the loop again each frame would keep its clock at zero.
                if (loop != state_) enter(loop);
            }
        }
    }

    // The pose: walking eases in and out so a stop does not snap the legs straight.
    const AnimKind k = stateKind();
    // A one-shot over a walk keeps the legs going (shooting on the move).
    const Param* loopAsked = walkAsked();
    const bool walking = k == AnimKind::Walk || (isOneShot(k) && walkWeight_ > 0.5f && loopAsked);
    // loopAsked cannot be null here: when the state is not a walk, walking is true only if a walk
    // bool is on.
    const bool running = walking && (k == AnimKind::Walk ? stateRuns_ : loopAsked->run);
    // The factor 5 makes a full ease take 0.2 seconds; the run's 4 makes it 0.25.
    walkWeight_ = std::clamp(walkWeight_ + (walking ? dt : -dt) * 5, 0.0f, 1.0f);
    runWeight_ = std::clamp(runWeight_ + (running ? dt : -dt) * 4, 0.0f, 1.0f);
    // The stride turns at 9 radians per second walking and 13 running, and slows to a halt with
    // the weight. Wrapping at a full circle keeps the phase small without a jump in its sine.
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
    // Smoothstep starts and ends the fall gently: a quarter of the way through it gives about
    // 0.16.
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
