/*
 * Adds the collider, rigid body and navigation component types to the registry in one "physics"
 * group, each with its base type and name; Collider precedes the four shapes based on it.
 */
#include "physics/register_types.h"

#include "physics/collider.h"
#include "physics/nav_agent.h"
#include "physics/rigidbody.h"

namespace sf {

void registerPhysicsTypes(TypeRegistry& r) {
    r.group("physics", [](TypeRegistry& r) {
        r.add<Collider, Component>("Collider");
        r.add<BoxCollider, Collider>("BoxCollider");
        r.add<SphereCollider, Collider>("SphereCollider");
        r.add<CapsuleCollider, Collider>("CapsuleCollider");
        r.add<MeshCollider, Collider>("MeshCollider");
        r.add<Rigidbody, Component>("Rigidbody");
        r.add<NavAgent, Component>("NavAgent");
    });
}

}  // namespace sf
