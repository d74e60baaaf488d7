#include "app/autoplay/bot_skill.h"

namespace sf {

const std::vector<BotSkill>& botSkills() {
    // A first-time player turns slowly, reacts late, aims roughly at the body and stands still; an
    // expert snaps on, goes for heads, keeps moving and goes looking sooner.
    static const std::vector<BotSkill> skills{
        {"novice", 120, 0.55f, 6.0f, 0.9f, 2.5f, 0.05f, 30, 25, false, 8},
        {"average", 200, 0.35f, 4.0f, 0.6f, 1.8f, 0.25f, 40, 40, true, 5},
        {"expert", 320, 0.22f, 2.5f, 0.35f, 1.0f, 0.6f, 50, 50, true, 3},
    };
    return skills;
}

std::optional<BotSkill> botSkill(std::string_view name) {
    for (const BotSkill& s : botSkills())
        if (s.name == name) return s;
    return std::nullopt;
}

}  // namespace sf
