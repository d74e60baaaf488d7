#pragma once
// An animation controller with bool and trigger parameters. States are named by content or by the
// parameters themselves, and their kind comes from the name: "Death"/"Die"/"Dead" is final, "Shoot"/
// "Fire"/"Attack" plays once, so do "Hit" (a flinch) and "Reload", "Walk"/"Run"/"Move" loops (a "Run"
// strides longer), anything else rests like "Idle".
// A bool that is true selects the looping state of its name; a trigger is consumed by playing the
// one-shot state of its name. Runs on game time in the engine's frame; the renderer only reads the
// resulting pose (legs swinging, recoil, falling over, a pulse of a UI mark).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"

namespace sf {

enum class AnimKind { Idle, Walk, Shoot, Hit, Reload, Death };
AnimKind animKindOf(std::string_view stateName);

// A parameter's name with its hash, so the calls made every frame compare a number instead of
// text; a constant one (`static constexpr AnimParam kWalk{"Walk"}`) is hashed once at compile time.
class AnimParam {
public:
    constexpr AnimParam(std::string_view name) : name_(name), id_(hash(name)) {}
    constexpr AnimParam(const char* name) : AnimParam(std::string_view(name)) {}
    AnimParam(const std::string& name) : AnimParam(std::string_view(name)) {}
    constexpr std::string_view name() const { return name_; }
    constexpr uint64_t id() const { return id_; }

private:
    static constexpr uint64_t hash(std::string_view s) {
        uint64_t h = 14695981039346656037ull;
        for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return h;
    }
    std::string_view name_;
    uint64_t id_;
};

// What the procedural animation makes of the current state, for the renderer.
struct AnimPose {
    float walkPhase = 0;   // radians; legs and arms swing with sin(walkPhase)
    float walkWeight = 0;  // 0..1, eased in and out
    float recoil = 0;      // 0..1, the kick of a shot
    float run = 0;         // 0..1, eased: how much of the stride is a run's
    float hit = 0;         // 0..1, the flinch of a hit
    float reload = 0;      // 0..1 through a reload, 0 outside one
    float death = 0;       // 0..1, fallen over at 1
    float pulse = 0;       // 0..1, a UI mark's shot pulse
};

class Animator : public Component {
public:
    std::string defaultState = "Idle";
    std::vector<std::string> bools;     // declared bool parameters (false at start)
    std::vector<std::string> triggers;  // declared trigger parameters
    float speed = 1;

    // A parameter set before it is declared is declared by that call.
    void setBool(AnimParam param, bool value);
    bool getBool(AnimParam param) const;
    void setTrigger(AnimParam param);
    void resetTrigger(AnimParam param);
    bool getTrigger(AnimParam param) const;
    // Jumps to a state now (empty: the default state), as playing an object's default animation does.
    void play(std::string_view state = {});
    // Jumps to a one-shot state that lasts `seconds` this time (a reload as long as the gun's).
    void play(std::string_view state, float seconds);
    void playDefault() { play({}); }

    const std::string& state() const { return state_; }
    AnimKind stateKind() const { return stateKind_; }
    float stateTime() const { return stateTime_; }
    const AnimPose& pose() const { return pose_; }

    // Seconds a one-shot or final state of that kind lasts.
    static float lengthOf(AnimKind k);
    // The current state's length: its kind's, or what play() was given.
    float currentLength() const { return stateLength_ > 0 ? stateLength_ : lengthOf(stateKind()); }

    void awake() override;
    void update() override;
    static void bind(Binder<Animator>& b);

private:
    void setTriggerByName(std::string name) { setTrigger(name); }
    void resetTriggerByName(std::string name) { resetTrigger(name); }
    void playByName(std::string name) { play(name); }
    // A parameter with what its name means worked out once.
    struct Param {
        std::string name;
        uint64_t id;
        AnimKind kind;
        bool run;  // a "Run": a longer stride
        bool on;
    };
    using Params = std::vector<Param>;  // in name order: the rules read them in that order
    static Param* find(Params& params, AnimParam id);
    static const Param* find(const Params& params, AnimParam id);
    static void set(Params& params, AnimParam param, bool on);
    const Param* walkAsked() const;
    void enter(const std::string& state);
    Params bools_, triggers_;
    std::string state_;
    AnimKind stateKind_ = AnimKind::Idle;
    bool stateRuns_ = false;
    float stateTime_ = 0, walkWeight_ = 0, runWeight_ = 0, phase_ = 0;
    float stateLength_ = 0;  // 0: the kind's own length
    AnimPose pose_;
};

}  // namespace sf
