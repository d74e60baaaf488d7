// The numbers that grow with the level index, and how floating numbers round.
#include <gtest/gtest.h>

#include "game/combat/combat_tiers.h"

namespace {

// The two ladders step up at different indexes: tactical at 4 and 8, fps at 4 and 11. The cases
// sit on both sides of each step, and a negative index gets the lowest tier.
TEST(Tiers, HitPointsByLevelIndex) {
    struct Case {
        int level;
        float tactical, fps;
    };
    for (const Case& c : {Case{-2, 150, 100}, Case{0, 150, 100}, Case{3, 150, 100}, Case{4, 250, 160},
                          Case{7, 250, 160}, Case{8, 350, 160}, Case{10, 350, 160}, Case{11, 350, 220},
                          Case{30, 350, 220}}) {
        EXPECT_EQ(game::tacticalFighterHitPoints(c.level), c.tactical) << "level " << c.level;
        EXPECT_EQ(game::fpsFighterHitPoints(c.level), c.fps) << "level " << c.level;
    }
}

// The factor doubles at 4 and again at 8; -1 counts as the first tier.
TEST(Tiers, PlayerDamageFactorByLevelIndex) {
    struct Case {
        int level;
        float factor;
    };
    for (const Case& c : {Case{-1, 1}, Case{0, 1}, Case{3, 1}, Case{4, 2}, Case{7, 2}, Case{8, 4}, Case{12, 4}})
        EXPECT_EQ(game::playerDamageFactor(c.level), c.factor) << "level " << c.level;
}

// A tie goes to the even neighbour, 2.5 to 2 but 3.5 to 4, also below zero.
TEST(Tiers, NumbersRoundHalfToEven) {
    struct Case {
        float value;
        int shown;
    };
    for (const Case& c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{0.5f, 0}, Case{-0.5f, 0}, Case{-2.5f, -2},
                          Case{-3.5f, -4}, Case{89.6f, 90}, Case{90.4f, 90}, Case{-20, -20}, Case{0, 0}})
        EXPECT_EQ(game::roundHalfEven(c.value), c.shown) << c.value;
}

}  // namespace
