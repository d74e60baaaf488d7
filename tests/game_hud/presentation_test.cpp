// The numbers behind the presentation effects: the triangle wave, the flashing text's alpha, the
// light curve and the content checks of curves and records.
#include <gtest/gtest.h>

#include "engine/float_curve.h"
#include "engine/math.h"
#include "engine/record_field.h"
#include "game/hud/alpha_flashing_text.h"

namespace {

using sf::Json;

// Checks plain calculations and content checks by calling them directly, with no world and no
// frames. The wave, the alpha and the curve take a number and give one back, so their tests list
// inputs beside worked results. Curves and records arrive as JSON and are compiled first, which
// either succeeds or leaves an error text naming the bad key or member. A compiled record is then
// applied onto an existing one.
TEST(PingPong, RisesFallsAndRepeats) {
    struct Case {
        float v, length, expected;
    };
    // The wave repeats after twice the length: with 0.8 the period is 1.6, so 1.7 and 3.3 are both
    // 0.1 into a rise. A negative input mirrors, -0.3 giving 0.3, and a length of 0 or less gives
    // 0.
    const Case cases[] = {
        {0, 0.8f, 0},      {0.4f, 0.8f, 0.4f}, {0.8f, 0.8f, 0.8f}, {1.2f, 0.8f, 0.4f},
        {1.6f, 0.8f, 0},   {1.7f, 0.8f, 0.1f}, {3.3f, 0.8f, 0.1f}, {-0.3f, 0.8f, 0.3f},
        {2.5f, 1.0f, 0.5f}, {5, 0, 0},         {5, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(sf::pingPong(c.v, c.length), c.expected, 1e-5f) << "v " << c.v << " length " << c.length;
}

TEST(AlphaFlashingText, DefaultsRunPointOneToPointNineInOnePointSixSeconds) {
    // The alpha climbs the span of 0.8 between 0.1 and 0.9 in 0.8 s and falls back in the same
    // time, so 1.2 s is halfway down at 0.5.
    const game::TextAlpha defaults;
    EXPECT_NEAR(game::AlphaFlashingText::alphaAt(defaults, 0.0), 0.1f, 1e-5f);
    EXPECT_NEAR(game::AlphaFlashingText::alphaAt(defaults, 0.8), 0.9f, 1e-5f);
    EXPECT_NEAR(game::AlphaFlashingText::alphaAt(defaults, 1.2), 0.5f, 1e-5f);
    EXPECT_NEAR(game::AlphaFlashingText::alphaAt(defaults, 1.6), 0.1f, 1e-5f);
    // A pace of 2 takes twice as long: the top at 1.6 s.
    game::TextAlpha slow;
    slow.timerAlpha = 2;
    EXPECT_NEAR(game::AlphaFlashingText::alphaAt(slow, 1.6), 0.9f, 1e-5f);
    // A pace of 0 holds the bottom instead of dividing by it.
    slow.timerAlpha = 0;
    EXPECT_NEAR(game::AlphaFlashingText::alphaAt(slow, 5.0), 0.1f, 1e-5f);
}

TEST(FloatCurve, StraightBetweenKeysFlatOutside) {
    sf::FloatCurve c;
    EXPECT_EQ(c.evaluate(0.5f), 0);
    // Halfway between 1 and 0 gives 0.5, and halfway between 0 and 0.5 gives 0.25. Before the
    // first and after the last key the nearest key's value holds. The check above shows that a
    // curve without keys gives 0.
    c.keys = {{0, 1}, {0.5f, 0}, {1, 0.5f}};
    EXPECT_FLOAT_EQ(c.evaluate(-1), 1);
    EXPECT_FLOAT_EQ(c.evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(c.evaluate(0.75f), 0.25f);
    EXPECT_FLOAT_EQ(c.evaluate(2), 0.5f);
}

TEST(FloatCurve, ContentChecksNameTheBadKey) {
    struct Case {
        const char* json;
        const char* error;  // "" when accepted
    };
    // Keys are counted from 0 in the messages, so key 1 is the second. Times must strictly rise,
    // which is why a repeated 0.5 is refused.
    const Case cases[] = {
        {"[[0, 1], [1, 0]]", ""},
        {"[]", "expected a list of [time, value] keys, at least one"},
        {"[[0, 1], [1]]", "key 1: expected [time, value]"},
        {"[[0, 1], [0.5, 1], [0.5, 0]]", "key 2: time 0.5 does not rise past the key before it"},
        {"{\"a\": 1}", "expected a list of [time, value] keys, at least one"},
    };
    for (const Case& c : cases) {
        sf::CompiledValue out;
        std::string error;
        // Compiling must succeed exactly when the expected error is empty, and the error text must
        // then stay empty too.
        EXPECT_EQ(sf::detail::compileCurve(Json::parse(c.json), out, error), *c.error == '\0') << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST(RecordField, MembersByNameDefaultsKeptUnknownRefused) {
    using Traits = sf::FieldTraits<game::TextAlpha>;
    sf::CompiledValue out;
    std::string error;
    ASSERT_TRUE(Traits::compile(Json::parse(R"({"maxAlpha": 0.5})"), sf::CompileContext{}, out, error)) << error;
    game::TextAlpha record;
    // Applying writes just the member named in the JSON; the other two keep the record's own
    // defaults.
    Traits::apply(record, out, sf::InstanceContext{});
    EXPECT_FLOAT_EQ(record.maxAlpha, 0.5f);
    EXPECT_FLOAT_EQ(record.minAlpha, 0.1f);
    EXPECT_FLOAT_EQ(record.timerAlpha, 1.0f);

    // Names are case-sensitive, and the message lists the known members. The same error string is
    // reused, so each refusal must replace its text.
    EXPECT_FALSE(Traits::compile(Json::parse(R"({"maxalpha": 0.5})"), sf::CompileContext{}, out, error));
    EXPECT_EQ(error, "unknown member \"maxalpha\" (members: text, minAlpha, maxAlpha, timerAlpha)");
    EXPECT_FALSE(Traits::compile(Json::parse(R"({"minAlpha": "low"})"), sf::CompileContext{}, out, error));
    EXPECT_EQ(error, "minAlpha: expected a number");
    EXPECT_FALSE(Traits::compile(Json::parse("[1]"), sf::CompileContext{}, out, error));
}

}  // namespace
