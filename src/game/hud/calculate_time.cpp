#include "game/hud/calculate_time.h"

#include "game/hud/clock_text.h"

namespace game {

void CalculateTime::awake() {
    if (!instance) instance = this;
    starttime = true;
}

void CalculateTime::update() {
    if (!starttime) return;
    // The text shows the value before this frame's step, as the countdown does.
    const ClockParts shown = clockParts(myTime);
    myTime += time().deltaTime;
    if (timertxt) timertxt->text = clockText(shown.minutes, shown.seconds);
}

void CalculateTime::bind(Binder<CalculateTime>& b) {
    b.field("myTime", &CalculateTime::myTime);
    b.field("timertxt", &CalculateTime::timertxt).required = true;
    b.field("starttime", &CalculateTime::starttime);
}

}  // namespace game
