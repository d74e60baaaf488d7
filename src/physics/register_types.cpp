#include "physics/register_types.h"

#include "physics/collider.h"
#include "physics/nav_agent.h"
#include "physics/rigidbody.h"

namespace sf {

void registerPhysicsTypes(TypeRegistry& r) {
    if (r.find("Collider")) return;  // once per process
    r.add<Collider>("Collider", "Component");
    r.add<BoxCollider>("BoxCollider", "Collider");
    r.add<SphereCollider>("SphereCollider", "Collider");
    r.add<CapsuleCollider>("CapsuleCollider", "Collider");
    r.add<MeshCollider>("MeshCollider", "Collider");
    r.add<Rigidbody>("Rigidbody", "Component");
    r.add<NavAgent>("NavAgent", "Component");
}

}  // namespace sf
