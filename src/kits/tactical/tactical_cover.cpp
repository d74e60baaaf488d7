/*
 * Exposes the cover's occupant as a field to the binder.
 */
#include "kits/tactical/tactical_cover.h"

#include "kits/tactical/tactical_fighter.h"

namespace sf {

void TacticalCover::bind(Binder<TacticalCover>& b) { b.field("occupant", &TacticalCover::occupant); }

}  // namespace sf
