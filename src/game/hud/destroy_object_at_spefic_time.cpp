/*
 * Binds the delay, with a range of 0 to 3600 s, and the method that start() names to invoke().
 */
#include "game/hud/destroy_object_at_spefic_time.h"

namespace game {

void DestroyObjectAtSpeficTime::bind(Binder<DestroyObjectAtSpeficTime>& b) {
    b.field("time", &DestroyObjectAtSpeficTime::time).range(0.0f, 3600.0f);
    b.method("Waitfordestroy", &DestroyObjectAtSpeficTime::Waitfordestroy);
}

}  // namespace game
