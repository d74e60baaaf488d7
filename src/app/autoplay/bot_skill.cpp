#include "app/autoplay/bot_skill.h"

namespace sf {

const std::vector<BotSkill>& botSkills() {
    // A first-time player turns slowly, reacts late, aims roughly at the body and stands still; an
    // expert snaps on, goes for heads, keeps moving and goes looking sooner. Each fires an automatic
    // gun in bursts of a few rounds; the less sure of its hand, the longer it lets the aim settle.
    static const std::vector<BotSkill> skills{
        {"novice", 120, 0.55f, 6.0f, 0.9f, 2.5f, 0.05f, 30, 25, false, 8, 4, 0.3f},
        {"average", 200, 0.35f, 4.0f, 0.6f, 1.8f, 0.25f, 40, 40, true, 5, 4, 0.22f},
        {"expert", 320, 0.22f, 2.5f, 0.35f, 1.0f, 0.6f, 50, 50, true, 3, 3, 0.15f},
    };
    return skills;
}

std::optional<BotSkill> botSkill(std::string_view name) {
    for (const BotSkill& s : botSkills())
        if (s.name == name) return s;
    return std::nullopt;
}

}  // namespace sf
