// The scheduler's cap on one frame: a runaway stops at the cap, says which call hit it, and the
// rest still run in the next frame.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace sf::test {
namespace {

class Runaway : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        openScene("Timers");
    }
};

TEST_F(Runaway, StopsAtTheCapNamesTheCallAndRunsTheRestNextFrame) {
    Probe& p = probe("/T");
    const int cap = static_cast<int>(Scheduler::kMaxPerFrame);
    p.Flood(cap + 3);
    frames(1);
    EXPECT_EQ(p.fired, cap);
    const std::string expected =
        "more than 1000000 delayed calls and routine wake-ups in one frame, the last one Probe.Fire on /T";
    EXPECT_EQ(engine().scheduler().runaway(), expected);
    ASSERT_FALSE(log().lines().empty());
    EXPECT_EQ(log().lines().back(), "error: " + expected + "; the rest wait for the next frame");

    engine().scheduler().clearRunaway();
    frames(1);
    EXPECT_EQ(p.fired, cap + 3);
    EXPECT_EQ(engine().scheduler().runaway(), "") << "a frame within the cap is no runaway";
}

}  // namespace
}  // namespace sf::test
