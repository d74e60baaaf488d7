/*
 * Registers the tactical components and hooks their fighters into the scenario commands.
 */
#include "kits/tactical/register_types.h"

#include "kits/tactical/gameplay_hooks_tactical.h"
#include "kits/tactical/tactical_cover.h"
#include "kits/tactical/tactical_fighter.h"
#include "kits/tactical/tactical_gun.h"
#include "kits/tactical/tactical_health.h"
#include "kits/tactical/tactical_hit_box.h"

namespace sf {

void registerTacticalKitTypes(TypeRegistry& r) {
    r.add<TacticalHealth, Behaviour>("TacticalHealth");
    r.add<TacticalHitBox, Component>("TacticalHitBox");
    r.add<TacticalGun, Behaviour>("TacticalGun");
    r.add<TacticalFighter, Behaviour>("TacticalFighter");
    r.add<TacticalCover, Component>("TacticalCover");
    // Wraps the damage hook present at this moment, so a hook installed earlier still receives
    // targets that have no tactical health.
    extendGameplayHooksForTacticalFighters();
}

}  // namespace sf
