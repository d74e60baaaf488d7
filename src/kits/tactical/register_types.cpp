#include "kits/tactical/register_types.h"

#include "kits/tactical/gameplay_hooks_tactical.h"
#include "kits/tactical/tactical_cover.h"
#include "kits/tactical/tactical_fighter.h"
#include "kits/tactical/tactical_gun.h"
#include "kits/tactical/tactical_health.h"
#include "kits/tactical/tactical_hit_box.h"

namespace sf {

void registerTacticalKitTypes(TypeRegistry& r) {
    if (r.find("TacticalHealth")) return;  // once per process
    r.add<TacticalHealth>("TacticalHealth", "Behaviour");
    r.add<TacticalHitBox>("TacticalHitBox", "Component");
    r.add<TacticalGun>("TacticalGun", "Behaviour");
    r.add<TacticalFighter>("TacticalFighter", "Behaviour");
    r.add<TacticalCover>("TacticalCover", "Component");
    extendGameplayHooksForTacticalFighters();
}

}  // namespace sf
