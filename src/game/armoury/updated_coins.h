#pragma once
// The daily reward's coins: the calendar passes the claimed day 1 to 7, the game adds that day's
// coins by a fixed table and reports the day to the analytics service.
#include <array>
#include <string_view>

#include "game/platform/engine.h"

namespace game {

class Updated_Coins : public Behaviour {
public:
    static constexpr std::array<int, 7> kCoinsByDay{200, 500, 700, 1000, 1500, 2000, 3000};
    // Two blanks before the day number, as the event has always been named.
    static constexpr std::string_view kEventName = "Daily Reward  ";

    // Registered as "Updated_Coins" (C++ gives a class's own name to its constructor).
    void Grant(int day);

    static void bind(Binder<Updated_Coins>& b);
};

}  // namespace game
