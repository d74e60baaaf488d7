/*
 * Works out from two stored numbers, the day and slot of the last claim, what can be claimed
 * today, and shows it in a panel. Nothing else is remembered between calls: state derives its
 * answer anew, claim acts on that answer and writes both numbers, and the panel builds a
 * short-lived calendar for each question. After a claim the panel runs the bound calls and then
 * redraws from the store.
 */
#include "services/daily_reward.h"

#include <ctime>

#include "engine/engine.h"
#include "engine/store.h"

namespace sf {

DailyRewardCalendar::DailyRewardCalendar(Store& store, Clock clock) : store_(store), clock_(std::move(clock)) {}

// Counting calendar dates instead of elapsed seconds makes local midnight the boundary and keeps
// days of 23 or 25 hours as one step. 2 January 1970 gives 1.
std::int64_t DailyRewardCalendar::localDayNumber(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    using namespace std::chrono;
    const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    return sys_days{date}.time_since_epoch().count();
}

DailyRewardCalendar::State DailyRewardCalendar::state() const {
    State s;
    const std::int64_t today = localDayNumber(clock_());
    const int lastSlot = store_.getInt(kLastSlotKey);
    // A slot outside 1..7 (never claimed, or a store edited by hand) counts as no claim at all.
    if (lastSlot < 1 || lastSlot > kSlots) {
        s.claimable = true;
        return s;
    }
    const std::int64_t last = store_.getInt(kLastClaimDayKey);
    // Slot 3 is followed by 4, and slot 7 by 7 % 7 + 1 = 1.
    const int following = lastSlot % kSlots + 1;
    // With slot 3 claimed on day 100, day 100 offers nothing and names slot 4 as next, day 101
    // offers slot 4, day 102 or later offers slot 1, and day 99 waits with the clock marked as
    // behind.
    if (today == last) {
        s.claimedToday = true;
        s.slot = following;
        s.claimedSlots = lastSlot;
    } else if (today == last + 1) {
        s.claimable = true;
        s.slot = following;
        // A finished week stops counting as taken the day after its seventh claim; on the day of
        // that claim all seven slots still do.
        s.claimedSlots = lastSlot == kSlots ? 0 : lastSlot;
    } else if (today > last + 1) {
        s.claimable = true;  // a missed day: the week starts again
    } else {
        s.clockBehind = true;
        s.slot = following;
        s.claimedSlots = lastSlot;
    }
    return s;
}

int DailyRewardCalendar::claim() {
    const State s = state();
    if (!s.claimable) return 0;
    store_.setInt(kLastClaimDayKey, static_cast<std::int32_t>(localDayNumber(clock_())));
    store_.setInt(kLastSlotKey, s.slot);
    return s.slot;
}

// Returned by reference so that assigning to it changes the clock for calendars made afterwards;
// an existing calendar keeps its own copy.
DailyRewardCalendar::Clock& dailyRewardClock() {
    static DailyRewardCalendar::Clock clock = DailyRewardCalendar::systemClock();
    return clock;
}

// ---- the panel ------------------------------------------------------------------------------------

DailyRewardCalendar DailyRewardPanel::calendar() const { return {engine().store(), dailyRewardClock()}; }

void DailyRewardPanel::start() {
    if (openWhenClaimable && calendar().state().claimable)
        Open();
    else
        Refresh();
}

void DailyRewardPanel::Open() {
    if (panel) panel->setActive(true);
    Refresh();
}

void DailyRewardPanel::Close() {
    if (panel) panel->setActive(false);
}

void DailyRewardPanel::Claim() {
    const int slot = calendar().claim();
    // The store already holds the claim here, so a bound call that reads the calendar sees the
    // slot as taken.
    if (slot > 0)
        for (const BoundCall& c : onClaim) c.invoke(slot);
    Refresh();
}

void DailyRewardPanel::Refresh() {
    const DailyRewardCalendar::State s = calendar().state();
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        if (!slots[i]) continue;
        const int slot = i + 1;
        slots[i]->color = slot <= s.claimedSlots ? takenColor : slot == s.slot && s.claimable ? todayColor : laterColor;
    }
    if (claimButton) claimButton->interactable = s.claimable;
    if (!status) return;
    if (s.claimable)
        status->text = "Day " + std::to_string(s.slot) + " prize is ready";
    else if (s.clockBehind)
        status->text = "The clock is behind your last claim: day " + std::to_string(s.slot) +
                       " waits until the day after it";
    else
        status->text = "Claimed today. Come back tomorrow for day " + std::to_string(s.slot);
}

void DailyRewardPanel::bind(Binder<DailyRewardPanel>& b) {
    using P = DailyRewardPanel;
    b.field("panel", &P::panel);
    b.field("slots", &P::slots);
    b.field("claimButton", &P::claimButton);
    b.field("status", &P::status);
    b.field("onClaim", &P::onClaim);
    b.field("openWhenClaimable", &P::openWhenClaimable);
    b.field("takenColor", &P::takenColor);
    b.field("todayColor", &P::todayColor);
    b.field("laterColor", &P::laterColor);
    b.method("Claim", &P::Claim);
    b.method("Open", &P::Open);
    b.method("Close", &P::Close);
    b.method("Refresh", &P::Refresh);
}

}  // namespace sf
