#include "game/hud/timer_ui.h"

#include <string>

#include "game/hud/clock_text.h"
#include "game/platform/audio.h"

namespace game {

void TimerUI::awake() {
    if (!instance) instance = this;
}

void TimerUI::start() {
    myTime = kMatchSeconds;
    addd = 0;
}

void TimerUI::update() {
    const ClockParts shown = clockParts(myTime);
    myTime -= time().deltaTime;
    if (myTime < kWarningSeconds) {
        if (auto* own = gameObject().getComponent<Text>()) own->color = Color{1, 0, 0, 1};
    }
    if (myTime <= 0) {
        if (timertxt) timertxt->text = "00 : 00";
        setGlobalVolume(0);  // every frame from here on, so nothing turns the sound back up
        if (addd == 0) {
            reportTimeOver();
            addd = 1;
        }
        return;
    }
    if (timertxt) timertxt->text = clockText(shown.minutes, shown.seconds);
}

// The match rules live with the level play; reaching them by name keeps the clock free of them.
void TimerUI::reportTimeOver() {
    const sf::TypeInfo* type = sf::registry().find(timeOverReceiver);
    const sf::MethodInfo* method = type ? type->method("TimeOver") : nullptr;
    if (!method) {
        log().write(std::string("TimerUI: time over, but no ") + timeOverReceiver + " with TimeOver is registered");
        return;
    }
    const auto live = engine().liveComponents(*type);
    if (live.empty()) {
        log().write(std::string("TimerUI: time over, but the scene has no ") + timeOverReceiver);
        return;
    }
    method->call(*live.back(), {});  // the newest manager is the running scene's
}

void TimerUI::bind(Binder<TimerUI>& b) {
    b.field("myTime", &TimerUI::myTime);
    b.field("timertxt", &TimerUI::timertxt).required = true;
    b.field("addd", &TimerUI::addd);
}

}  // namespace game
