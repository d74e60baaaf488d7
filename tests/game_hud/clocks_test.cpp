// The level clock, the match countdown and the reload indicator, stepped frame by frame.
#include <cmath>

#include "game/hud/calculate_time.h"
#include "game/hud/clock_text.h"
#include "game/hud/reloading_time.h"
#include "game/hud/timer_ui.h"
#include "hud_fixture.h"

namespace sf::test {
namespace {

using game::CalculateTime;
using game::clockText;
using game::ReloadingTime;
using game::TimerUI;

// Steps the HUD's timers with chosen frame lengths and compares the text, colour and fill they
// show with worked values. The level clock counts up and the countdown counts down, and both write
// their text before they take the step, so the text lags the value by one frame. The reload
// indicator starts when its object is activated and switches that object off when it has run out.
// The fixtures fill in the fields while the object is inactive and activate it afterwards. All of
// them stand still at time scale 0.
TEST(ClockText, MinutesAndSecondsOfTheWholeSeconds) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {150, "02 : 30"}, {65, "01 : 05"},   {600, "10 : 00"},  {3599, "59 : 59"}, {3600, "60 : 00"},
        {9.99f, "00 : 09"}, {0, "00 : 00"}, {59.999f, "00 : 59"}, {60, "01 : 00"}, {6000, "100 : 00"},
    };
    // The fraction is dropped, not rounded, so 59.999 reads 00 : 59. Minutes do not roll over into
    // hours: 3600 reads 60 : 00, and 6000 takes three digits.
    for (const auto& c : cases) EXPECT_EQ(clockText(c.seconds), c.text) << c.seconds;
}

class ClocksTest : public HudTest {};

TEST_F(ClocksTest, LevelClockCountsUpShowingTheValueBeforeEachStepAndStopsWhenTold) {
    GameObject& o = dormant("Clock");
    auto& text = o.addComponent<Text>();
    auto& clock = o.addComponent<CalculateTime>();
    clock.timertxt = &text;
    // Starting just below a minute lets a few quarter-second steps cross it. Quarters are exact in
    // binary, so the sums carry no rounding error.
    clock.myTime = 58.5f;
    o.setActive(true);
    EXPECT_TRUE(clock.starttime);
    EXPECT_EQ(CalculateTime::instance.get(), &clock);

    engine().runFrame(0.25f);  // shows 58.5, then counts to 58.75
    EXPECT_EQ(text.text, "00 : 58");
    // Six frames take the value from 58.75 to 60.25.
    runFor(1.5, 0.25f);  // last frame shows 60.0 before its step
    EXPECT_EQ(text.text, "01 : 00");
    EXPECT_FLOAT_EQ(clock.myTime, 60.25f);

    clock.starttime = false;  // the level's kill target was reached
    // Five more seconds would have brought the clock to 65.25, so both the text and the value are
    // shown to stop.
    runFor(5);
    EXPECT_EQ(text.text, "01 : 00");
    EXPECT_FLOAT_EQ(clock.myTime, 60.25f);
}

TEST_F(ClocksTest, LevelClockStandsStillWhilePausedAndKeepsTheFirstLiveClock) {
    GameObject& o = dormant("Clock");
    auto& text = o.addComponent<Text>();
    auto& first = o.addComponent<CalculateTime>();
    first.timertxt = &text;
    o.setActive(true);
    // The second clock does not take over the instance while the first is alive, but it still
    // starts itself.
    auto& second = engine().createObject("Other").addComponent<CalculateTime>();
    EXPECT_EQ(CalculateTime::instance.get(), &first);
    EXPECT_TRUE(second.starttime);

    runFor(1);
    engine().time().timeScale = 0;
    // The three paused seconds add nothing, so the total is 1 + 0 + 1 = 2. The tolerance covers
    // the rounding of many small steps.
    runFor(3);
    EXPECT_NEAR(first.myTime, 1.0f, 1e-3);
    engine().time().timeScale = 1;
    runFor(1);
    EXPECT_NEAR(first.myTime, 2.0f, 1e-3);
}

// Stands in for the level play's match rules: counts the time-over reports.
class CountingMatch : public Behaviour {
public:
    int timeOvers = 0;
    void TimeOver() { ++timeOvers; }
    // The countdown is given its receiver as a type name, so TimeOver has to be registered by name
    // to be reached.
    static void bind(Binder<CountingMatch>& b) { b.method("TimeOver", &CountingMatch::TimeOver); }
};

class CountdownTest : public HudTest {
protected:
    CountdownTest() {
        registry().group("HudTestMatch", [](TypeRegistry& r) { r.add<CountingMatch, Behaviour>("HudTestMatch"); });
        // The receiver's name is static and outlives this fixture, so the old value is kept and
        // the destructor puts it back for other tests.
        saved_ = TimerUI::timeOverReceiver;
        // This must match the name under which the counting class is registered above.
        TimerUI::timeOverReceiver = "HudTestMatch";
        GameObject& o = dormant("Countdown");
        text = &o.addComponent<Text>();
        timer = &o.addComponent<TimerUI>();
        timer->timertxt = text;
        o.setActive(true);
        match = &engine().createObject("Match").addComponent<CountingMatch>();
    }
    ~CountdownTest() override { TimerUI::timeOverReceiver = saved_; }

    bool red() const { return text->color.r == 1 && text->color.g == 0 && text->color.b == 0 && text->color.a == 1; }

    Text* text = nullptr;
    TimerUI* timer = nullptr;
    CountingMatch* match = nullptr;

private:
    const char* saved_ = nullptr;
};

TEST_F(CountdownTest, ReadsTwoThirtyFirstAndTurnsRedOnlyBelowThirtySeconds) {
    engine().runFrame(0.25f);
    EXPECT_EQ(text->text, "02 : 30");
    EXPECT_FALSE(red());

    // Two quarter steps from 30.5 land exactly on 30.0, the edge at which the text must not be red
    // yet.
    timer->myTime = 30.5f;
    engine().runFrame(0.25f);
    engine().runFrame(0.25f);  // exactly 30.0 left: not yet
    EXPECT_FLOAT_EQ(timer->myTime, 30.0f);
    EXPECT_FALSE(red());
    EXPECT_EQ(text->text, "00 : 30");
    // This step brings the time to 29.75. The colour follows the value after the step, while the
    // text still shows the 30.0 from before it.
    engine().runFrame(0.25f);
    EXPECT_TRUE(red());
    EXPECT_EQ(text->text, "00 : 30");  // the value before the step
}

TEST_F(CountdownTest, AtZeroSilencesTheGameAndReportsTimeOverOnce) {
    // The countdown runs 150 seconds, so half a second is left here and nothing may have been
    // reported.
    runFor(149.5, 0.25f);
    EXPECT_EQ(match->timeOvers, 0);
    EXPECT_FLOAT_EQ(audio().globalVolume(), 1);

    runFor(0.5, 0.25f);
    EXPECT_EQ(text->text, "00 : 00");
    EXPECT_EQ(match->timeOvers, 1);
    // addd reads 1 once the time is over, whether or not a receiver took the report; the last
    // countdown test has none.
    EXPECT_EQ(timer->addd, 1);
    EXPECT_FLOAT_EQ(audio().globalVolume(), 0);

    // Something turns the sound up again: the expired countdown silences it on its next frame.
    audio().setGlobalVolume(1);
    runFor(2);
    EXPECT_FLOAT_EQ(audio().globalVolume(), 0);
    EXPECT_EQ(match->timeOvers, 1);
    EXPECT_EQ(text->text, "00 : 00");
}

TEST_F(CountdownTest, PausedCountdownStandsStill) {
    runFor(10);
    engine().time().timeScale = 0;
    // The pause is longer than the whole countdown, so one that ignored it would have expired. Ten
    // seconds of play leave 150 - 10 = 140.
    runFor(200);
    EXPECT_NEAR(timer->myTime, 140.0f, 1e-2);
    EXPECT_EQ(match->timeOvers, 0);
    EXPECT_EQ(text->text, "02 : 20");
}

TEST_F(CountdownTest, WithoutAManagerTheTimeOverIsLoggedOnce) {
    engine().destroy(match->gameObject());
    // Two seconds past the end are eight more frames, in which a repeated message would show up in
    // the count.
    runFor(152, 0.25f);
    int lines = 0;
    for (const auto& l : log().lines()) lines += l.find("time over") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(timer->addd, 1);
}

class ReloadIndicatorTest : public HudTest {
protected:
    ReloadIndicatorTest() {
        GameObject& o = dormant("Reloading");
        indicator = &o;
        image = &o.addComponent<Image>();
        image->fillMethod = "radial";
        reload = &o.addComponent<ReloadingTime>();
        reload->cooldown = image;
        // The indicator's parent is its own object, so running out deactivates the very object
        // whose activation starts the next reload.
        reload->parentobj = &o;
    }
    GameObject* indicator = nullptr;
    Image* image = nullptr;
    ReloadingTime* reload = nullptr;
};

TEST_F(ReloadIndicatorTest, EmptiesInTwoSecondsAtAnyFrameRate) {
    for (float fps : {24.0f, 30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        // A fill other than 1 makes the refill on activation visible.
        image->setFillAmount(0.3f);
        indicator->setActive(true);
        EXPECT_FLOAT_EQ(image->fillAmount(), 1);
        EXPECT_TRUE(reload->coolingDown);
        EXPECT_FLOAT_EQ(reload->waitTime, 2);
        runFor(1.0, 1 / fps);
        // The fill drops by 0.5 a second, so one frame is worth 0.5 / fps, about 0.021 at 24
        // frames a second. The tolerance allows one frame of difference.
        EXPECT_NEAR(image->fillAmount(), 0.5f, 0.5f / fps + 1e-4);
        // At 1.95 s the indicator must still be up; the next 0.1 s takes it past the 2 s end.
        runFor(0.95, 1 / fps);
        EXPECT_TRUE(indicator->activeSelf());
        runFor(0.1, 1 / fps);
        EXPECT_FALSE(indicator->activeSelf());
        EXPECT_FLOAT_EQ(image->fillAmount(), 0);
        EXPECT_FALSE(reload->coolingDown);
    }
}

TEST_F(ReloadIndicatorTest, ASecondReloadWhileRunningDoesNotRestartIt) {
    indicator->setActive(true);
    runFor(1.5);
    indicator->setActive(true);  // already active: no activation, no reset
    EXPECT_NEAR(image->fillAmount(), 0.25f, 0.01f);
    // This makes 2.05 s in all. Had the second activation restarted it, the fill would still be
    // near 0.72 here.
    runFor(0.55);
    EXPECT_FALSE(indicator->activeSelf());

    indicator->setActive(true);  // a reload after it ran out starts afresh
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    engine().time().timeScale = 0;  // paused: it waits
    runFor(3);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    EXPECT_TRUE(indicator->activeSelf());
}

}  // namespace
}  // namespace sf::test
