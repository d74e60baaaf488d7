#include "game/hud/reloading_time.h"

#include <utility>

namespace game {

void ReloadingTime::onEnable() {
    coolingDown = true;
    // Only showing the indicator starts a run; the HUD coming back continues the one under way.
    if (std::exchange(hiddenMidRun_, false)) return;
    if (cooldown) cooldown->setFillAmount(1);
    waitTime = kRunSeconds;
}

void ReloadingTime::update() {
    if (!cooldown) return;
    if (coolingDown) cooldown->setFillAmount(cooldown->fillAmount() - (1 / waitTime) * time().deltaTime);
    // The image holds at 0, so the run ends after 2 s whatever the frame rate.
    if (cooldown->fillAmount() == 0 && parentobj) parentobj->setActive(false);
}

void ReloadingTime::onDisable() {
    coolingDown = false;
    hiddenMidRun_ = gameObject().activeSelf() && (!parentobj || parentobj->activeSelf());
}

void ReloadingTime::bind(Binder<ReloadingTime>& b) {
    b.field("parentobj", &ReloadingTime::parentobj).required = true;
    b.field("cooldown", &ReloadingTime::cooldown).required = true;
    b.field("coolingDown", &ReloadingTime::coolingDown);
    b.field("waitTime", &ReloadingTime::waitTime);
}

}  // namespace game
