/*
 * Binds the delay, with a range of 0 to 3600 s, and the method that onEnable() names to invoke().
 */
#include "game/hud/hide_object_at_spefic_time.h"

namespace game {

void HideObjectAtSpeficTime::bind(Binder<HideObjectAtSpeficTime>& b) {
    b.field("time", &HideObjectAtSpeficTime::time).range(0.0f, 3600.0f);
    b.method("Waitfordestroy", &HideObjectAtSpeficTime::Waitfordestroy);
}

}  // namespace game
