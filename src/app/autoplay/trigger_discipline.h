#pragma once
// How the autoplay bot works the trigger, as a person does. A semi-automatic gun is pressed once
// for each shot, when it is ready to fire again. An automatic gun is fired in short bursts: a few
// rounds, then the finger comes up for a moment while the sights settle back on the target; only
// a fighter so close that it fills the cone gets the trigger held. And a fighter is not shot at
// while it looks far smaller than the cone the gun's bullets leave in, nor beyond the gun's
// range: rounds spent there only empty the magazine.
#include "app/autoplay/bot_skill.h"

namespace sf {

// What a player knows of the gun in hand after a few shots with it.
struct GunFeel {
    bool automatic = false;
    float spread = 0;   // degrees, half-angle of the cone its bullets leave in
    float range = 100;  // metres its bullets carry
};

class TriggerDiscipline {
public:
    explicit TriggerDiscipline(const BotSkill& skill);

    // The farthest a fighter of body half-width `halfWidth` (metres) is worth a shot with `gun`: its
    // body must look at least a share of the cone wide, and the bullets must carry that far.
    static float reach(const GunFeel& gun, float halfWidth);

    // Whether a fighter of body half-width `halfWidth` at `distance` looks as wide as the cone.
    static bool fillsCone(const GunFeel& gun, float halfWidth, float distance);

    // Whether the trigger is down this frame of `dt` seconds. `onAim`: the sights are where it
    // means them to be, on a fighter within reach; `close`: that fighter fills the cone;
    // `gunReady`: a press would fire now (interval over, rounds in the magazine, no reload);
    // `shotsFired`: the gun's count of shots so far.
    bool trigger(const GunFeel& gun, bool onAim, bool close, bool gunReady, int shotsFired, float dt);

private:
    BotSkill skill_;
    bool down_ = false;
    int burstFrom_ = 0;     // the gun's shot count when the burst began
    float pauseLeft_ = 0;   // seconds the finger stays up after a burst
};

}  // namespace sf
