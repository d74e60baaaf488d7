#include <gtest/gtest.h>

#include "render/auto_quality.h"
#include "engine/log.h"

namespace sf {
namespace {

// A fake frame-time feed: `seconds` of frames, each `ms` long, with every `slowEvery`-th frame
// `slowMs` instead (0: none). Returns the levels the feed stepped to.
struct Feed {
    AutoQuality& q;
    std::vector<RenderQuality> steps;
    void run(double seconds, double ms, int slowEvery = 0, double slowMs = 0) {
        int n = 0;
        for (double t = 0; t < seconds; ++n) {
            const double f = (slowEvery > 0 && n % slowEvery == 0 ? slowMs : ms) / 1000;
            if (q.add(f)) steps.push_back(q.level());
            t += f;
        }
    }
};

bool logged(const std::string& text) {
    for (const std::string& line : log().lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST(AutoQuality, StepsDownWhileTheSlowFramesMissTheBudgetAndNotBelowLow) {
    log().clear();
    AutoQuality q;
    Feed feed{q, {}};
    feed.run(30, 25);
    EXPECT_EQ(feed.steps, (std::vector<RenderQuality>{RenderQuality::Medium, RenderQuality::Low}));
    EXPECT_TRUE(logged("quality: auto steps down from high to medium (p95 25.0 ms, over the 16.7 ms budget)"));
}

TEST(AutoQuality, ThePercentileDecidesNotTheMean) {
    AutoQuality q;
    Feed feed{q, {}};
    feed.run(20, 8, 50, 40);  // one hitch in fifty: fine
    EXPECT_TRUE(feed.steps.empty());
    q.restart();
    feed.run(5.5, 8, 10, 40);  // one in ten: over the budget at p95
    EXPECT_EQ(feed.steps, std::vector<RenderQuality>{RenderQuality::Medium});
}

TEST(AutoQuality, TheFirstSecondsOfPlayAreNotMeasured) {
    AutoQuality q;
    Feed feed{q, {}};
    feed.run(1.5, 100);
    EXPECT_TRUE(feed.steps.empty());
    q.restart();
    feed.run(1.5, 100);
    EXPECT_TRUE(feed.steps.empty());
}

TEST(AutoQuality, StepsUpOnlyAfterALongUnbrokenGoodStretch) {
    AutoQuality q(RenderQuality::Low);
    Feed feed{q, {}};
    feed.run(20, 8);
    feed.run(4, 12);  // under the budget but without room to spare: the stretch starts again
    feed.run(25, 8);
    EXPECT_TRUE(feed.steps.empty());
    feed.run(10, 8);
    EXPECT_EQ(feed.steps, std::vector<RenderQuality>{RenderQuality::Medium});
}

TEST(AutoQuality, AStepUpThatFailsDoublesTheWaitForTheNext) {
    AutoQuality q(RenderQuality::Medium);
    Feed feed{q, {}};
    feed.run(40, 8);  // up to high
    q.restart();
    feed.run(5.5, 25);  // too slow there: back to medium
    EXPECT_EQ(feed.steps, (std::vector<RenderQuality>{RenderQuality::High, RenderQuality::Medium}));
    EXPECT_DOUBLE_EQ(q.upAfter(), 60);
    q.restart();
    feed.run(50, 8);
    EXPECT_EQ(feed.steps.size(), 2u);  // not back up yet: no flapping
    feed.run(15, 8);
    EXPECT_EQ(feed.steps.back(), RenderQuality::High);
}

}  // namespace
}  // namespace sf
