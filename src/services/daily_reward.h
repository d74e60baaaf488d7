#pragma once
// The daily-reward calendar: seven prize slots, one claim per calendar day in the player's local
// time. The day after a claim offers the next slot; a missed day, or a claim of slot 7, starts
// again at slot 1. The calendar keeps its own two keys in the saved-state store. A clock set back
// behind the last claim offers nothing until the calendar passes that day again, so no day is
// ever claimed twice. The clock is injectable so that tests decide what day it is.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/widgets.h"

namespace sf {

class Store;

class DailyRewardCalendar {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr int kSlots = 7;
    // The calendar's own keys: the local day number of the last claim, and the slot it took.
    static constexpr std::string_view kLastClaimDayKey = "DailyReward.lastClaimDay";  // int
    static constexpr std::string_view kLastSlotKey = "DailyReward.lastSlot";          // int: 1..7

    struct State {
        bool claimable = false;
        bool claimedToday = false;
        bool clockBehind = false;  // today is before the last claim
        int slot = 1;              // the slot offered now, or next when nothing can be claimed
        int claimedSlots = 0;      // slots 1..claimedSlots of the running week are taken
    };

    DailyRewardCalendar(Store& store, Clock clock);

    State state() const;
    // Claims today's slot: its number 1..7, or 0 when nothing can be claimed today.
    int claim();

    // The real clock.
    static Clock systemClock() { return [] { return std::chrono::system_clock::now(); }; }
    // Days since 1970-01-01 of the local calendar date at `t`.
    static std::int64_t localDayNumber(std::chrono::system_clock::time_point t);

private:
    Store& store_;
    Clock clock_;
};

// The clock the calendar panels read; the system clock unless a test replaces it.
DailyRewardCalendar::Clock& dailyRewardClock();

// The calendar's panel: the seven slots coloured taken / today / to come, a status line, and a
// claim button that passes the claimed slot's number to the bound calls.
class DailyRewardPanel : public Behaviour {
public:
    Ref<GameObject> panel;                  // shown and hidden by Open and Close
    std::vector<Ref<Image>> slots;          // slot 1 first
    Ref<Button> claimButton;
    Ref<Text> status;
    CallList onClaim;                       // each gets the slot number (int)
    bool openWhenClaimable = true;          // at start: open the panel if a prize waits
    Color takenColor{0.2f, 0.6f, 0.3f, 1}, todayColor{0.85f, 0.45f, 0.1f, 1}, laterColor{0.25f, 0.27f, 0.32f, 1};

    void start() override;
    void Claim();
    void Open();
    void Close();
    // Brings the slots, the status line and the button up to date with the calendar.
    void Refresh();

    static void bind(Binder<DailyRewardPanel>& b);

private:
    DailyRewardCalendar calendar() const;
};

}  // namespace sf
