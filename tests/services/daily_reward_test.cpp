// The daily-reward calendar across days with a clock the test sets: the week of seven slots, a
// missed day, the clock set back, local dates, a store edited by hand; and its panel.
#include <cstdlib>
#include <ctime>

#include "services/daily_reward.h"
#include "support/test_world.h"

namespace sf::test {
namespace {

using Clock = std::chrono::system_clock;

// A moment of the local calendar.
Clock::time_point localTime(int year, int month, int day, int hour = 12, int minute = 0) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;  // mktime carries day 32 into the next month
    t.tm_hour = hour;
    t.tm_min = minute;
    // A negative value lets mktime work out whether summer time applies on that date.
    t.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&t));
}

class DailyRewardTest : public ::testing::Test, public TestWorld {
protected:
    Clock::time_point now = localTime(2026, 3, 10);
    // The calendar asks this lambda for the time, so assigning to now moves its clock without
    // building a new calendar. The store comes from TestWorld.
    DailyRewardCalendar calendar{store(), [this] { return now; }};

    void day(int d, int hour = 12) { now = localTime(2026, 3, d, hour); }
};

TEST_F(DailyRewardTest, OneClaimADayWalksTheWeekAndStartsAgainAfterDaySeven) {
    std::vector<int> claimed;
    // Eight days, the 10th to the 17th, are one more than the week has slots, so the last claim
    // wraps round to 1.
    for (int d = 10; d < 18; ++d) {
        day(d, 9);
        claimed.push_back(calendar.claim());
        day(d, 23);  // later the same day: nothing more
        EXPECT_EQ(calendar.claim(), 0) << d;
        EXPECT_TRUE(calendar.state().claimedToday);
    }
    EXPECT_EQ(claimed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1}));
}

// The two moments are two minutes apart but on different dates: a new slot depends on the date,
// not on 24 hours having passed.
TEST_F(DailyRewardTest, TheNextSlotComesJustAfterLocalMidnight) {
    now = localTime(2026, 3, 10, 23, 59);
    EXPECT_EQ(calendar.claim(), 1);
    now = localTime(2026, 3, 11, 0, 1);
    const auto s = calendar.state();
    EXPECT_TRUE(s.claimable);
    EXPECT_EQ(s.slot, 2);
    EXPECT_EQ(s.claimedSlots, 1);
}

TEST_F(DailyRewardTest, AMissedDayStartsTheWeekAgainAtDayOne) {
    day(10);
    calendar.claim();
    day(11);
    calendar.claim();
    day(12);
    calendar.claim();
    // The 13th is skipped. The state already shows the restarted week, with slot 1 and nothing
    // claimed, before the next claim is made.
    day(14);
    const auto s = calendar.state();
    EXPECT_TRUE(s.claimable);
    EXPECT_EQ(s.slot, 1);
    EXPECT_EQ(s.claimedSlots, 0);
    EXPECT_EQ(calendar.claim(), 1);
}

TEST_F(DailyRewardTest, AClockSetBackNeverGivesASecondClaimOfADay) {
    day(10);
    calendar.claim();
    day(11);
    EXPECT_EQ(calendar.claim(), 2);
    // The last claim was on the 11th, so the 9th, 10th and 11th all give 0. These refused claims
    // must not move the remembered day: with the 9th stored, the 12th would count as coming after
    // a missed day and give 1 instead of 3.
    day(9);  // set back two days
    EXPECT_TRUE(calendar.state().clockBehind);
    EXPECT_EQ(calendar.claim(), 0);
    day(10);
    EXPECT_EQ(calendar.claim(), 0);
    day(11);  // the day of the last claim again
    EXPECT_EQ(calendar.claim(), 0);
    day(12);  // the week goes on where it was
    EXPECT_EQ(calendar.claim(), 3);
}

TEST_F(DailyRewardTest, ConsecutiveDaysAcrossMonthAndYearEnds) {
    now = localTime(2026, 12, 31);
    EXPECT_EQ(calendar.claim(), 1);
    now = localTime(2027, 1, 1);
    EXPECT_EQ(calendar.claim(), 2);
    // Thirty days after the last claim the week has started again, so this claim takes slot 1 and
    // the next day's takes slot 2.
    now = localTime(2027, 1, 31);
    calendar.claim();
    now = localTime(2027, 2, 1);
    EXPECT_EQ(calendar.claim(), 2);
}

TEST_F(DailyRewardTest, AStoreEditedByHandCountsAsNoClaim) {
    // A day this far ahead, taken at its word, would put the clock behind the last claim and block
    // claiming. Slot 42 lies outside the week as well. The claim starts at 1 and overwrites the
    // bad slot.
    store().setInt(DailyRewardCalendar::kLastClaimDayKey, 999999);
    store().setInt(DailyRewardCalendar::kLastSlotKey, 42);
    EXPECT_EQ(calendar.claim(), 1);
    EXPECT_EQ(store().getInt(DailyRewardCalendar::kLastSlotKey), 1);
}

TEST(DailyRewardCalendar, DaysFollowTheLocalCalendarNotUtc) {
    const char* old = std::getenv("TZ");
    // Copied before setenv, which may invalidate the text getenv pointed to. The pointer itself is
    // later tested only for null, to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    setenv("TZ", "NZST-12", 1);  // twelve hours ahead of UTC
    // Makes the C library read TZ again. The zone belongs to the whole process, so it is put back
    // at the end for the tests that follow.
    tzset();
    using namespace std::chrono;
    // 13:00 UTC on 1 March is already 2 March there.
    const auto instant = sys_days{year{2026} / 3 / 1} + hours{13};
    EXPECT_EQ(DailyRewardCalendar::localDayNumber(instant),
              sys_days{year{2026} / 3 / 2}.time_since_epoch().count());
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(DailyRewardTest, PanelClaimsPassTheSlotToTheBoundCallsAndShowTheWeek) {
    // Gives the panel the same movable clock as the fixture's calendar.
    dailyRewardClock() = [this] { return now; };
    GameObject& o = dormant("DailyPrize");
    auto& panel = o.addComponent<DailyRewardPanel>();
    auto& status = make("Status").addComponent<Text>();
    auto& claim = make("Claim").addComponent<Button>();
    for (int i = 0; i < DailyRewardCalendar::kSlots; ++i)
        panel.slots.emplace_back(&make("Day " + std::to_string(i + 1)).addComponent<Image>());
    // The slots, text and button are bound before the object is switched on, so the panel finds
    // them when it starts.
    panel.status = &status;
    panel.claimButton = &claim;
    o.setActive(true);
    frame();
    EXPECT_EQ(status.text, "Day 1 prize is ready");
    EXPECT_TRUE(claim.interactable);
    EXPECT_EQ(panel.slots[0]->color, panel.todayColor);

    panel.Claim();
    EXPECT_EQ(status.text, "Claimed today. Come back tomorrow for day 2");
    EXPECT_FALSE(claim.interactable);
    EXPECT_EQ(panel.slots[0]->color, panel.takenColor);
    EXPECT_EQ(panel.slots[1]->color, panel.laterColor);

    // The claim was made on the 10th, so the 9th is behind it, while the 11th below is the day
    // slot 2 falls due. Refresh is called after each change of the clock to bring the panel up to
    // date.
    day(9);
    panel.Refresh();
    EXPECT_EQ(status.text, "The clock is behind your last claim: day 2 waits until the day after it");
    day(11);
    panel.Refresh();
    EXPECT_EQ(panel.slots[1]->color, panel.todayColor);
}

}  // namespace
}  // namespace sf::test
