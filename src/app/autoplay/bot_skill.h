#pragma once
// How well the autoplay bot plays: the numbers that tell a novice from an expert.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

struct BotSkill {
    std::string name;
    float turnSpeed;        // degrees per second the view turns at most
    float reactionTime;     // seconds from first seeing a fighter to moving onto it
    float aimError;         // degrees, spread of the first aim at a new target
    float aimSettle;        // seconds in which that error shrinks to a third
    float fireTolerance;    // degrees off its aim point at which it pulls the trigger
    float headAimChance;    // of a new target, that it goes for the head
    float medkitBelow;      // hit points under which it uses a medkit
    float coverBelow;       // hit points under which it runs for cover while under fire
    bool strafes;           // sidesteps while it fights
    float patience;         // seconds it holds its ground, looking round, before it goes looking
    int burstRounds;        // rounds of one burst with an automatic gun
    float burstPause;       // seconds the finger stays up between two bursts
};

// novice, average, expert.
const std::vector<BotSkill>& botSkills();
std::optional<BotSkill> botSkill(std::string_view name);

}  // namespace sf
