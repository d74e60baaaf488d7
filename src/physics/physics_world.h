#pragma once
// The physics world: one Bullet world per engine, stepped at the fixed step, with trigger and
// collision callbacks after each step and ray and overlap queries that see the current transforms.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "physics/collider.h"
#include "physics/rigidbody.h"

class btCollisionObject;
class btCollisionWorld;
class btDiscreteDynamicsWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btGhostPairCallback;

namespace sf {

// A bit per layer.
inline uint32_t layerMask(std::initializer_list<int> layers) {
    uint32_t m = 0;
    for (int l : layers)
        if (l >= 0 && l < 32) m |= 1u << l;
    return m;
}
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kAllLayers = 0xffffffffu;
// Every layer but "ignore raycast".
inline constexpr uint32_t kDefaultLayers = ~(1u << kIgnoreRaycastLayer);

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
    GameObject& gameObject() const { return collider->gameObject(); }
    Transform& transform() const { return collider->transform(); }
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One simulation step of `dt` seconds, then trigger and collision callbacks.
    void step(float dt = Time::fixedDeltaTime);
    // Forgets every body, collider, contact and pending callback (a scene was unloaded).
    void reset();

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);

    // The collision matrix: whether bodies on layers `a` and `b` collide in the simulation (every
    // pair does until told otherwise). A body is on the layers of all its colliders, read live;
    // queries and triggers are not affected.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // The closest hit along the ray within maxDistance (direction need not be unit length), passing
    // through `ignored` and everything below it when given (a looker's own body).
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                      uint32_t mask = kDefaultLayers, bool hitTriggers = false,
                                      const GameObject* ignored = nullptr);
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfinity, uint32_t mask = kDefaultLayers,
                                      bool hitTriggers = false) {
        return raycast(ray.origin, ray.direction, maxDistance, mask, hitTriggers);
    }
    // Every collider along the ray, one hit each (its nearest), nearest first.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                       uint32_t mask = kDefaultLayers, bool hitTriggers = false);
    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kInfinity, uint32_t mask = kDefaultLayers,
                                       bool hitTriggers = false) {
        return raycastAll(ray.origin, ray.direction, maxDistance, mask, hitTriggers);
    }
    // The first collider a sphere of `radius` meets moving from `origin` along `direction`: distance is
    // how far the sphere's centre travelled, point where it touched. Colliders the sphere already
    // overlaps at the start are not reported.
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = kInfinity,
                                         uint32_t mask = kDefaultLayers, bool hitTriggers = false);
    // Every collider whose shape is inside or touches the sphere.
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, uint32_t mask = kDefaultLayers,
                                         bool hitTriggers = false);

    // Live colliders (those waiting for their shape included) and bodies.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    const std::vector<Rigidbody*>& bodies() const { return bodies_; }
    // Brings the simulation up to date with the objects: new colliders and bodies get their shapes,
    // moved static and kinematic ones their poses. Queries and steps do this themselves.
    void sync();
    // Only the first half of sync: new colliders and bodies get their shapes (cheap when none wait).
    void flush();
    // Rises whenever a piece of level geometry (a static, solid collider) comes or goes, so the
    // navigation mesh knows when it is out of date. Moving one does not count.
    uint64_t levelRevision() const { return levelRevision_; }
    // The Bullet world, for measuring against bare queries.
    btCollisionWorld& bulletWorld();
    Engine& engine() const { return engine_; }

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

private:
    friend class Collider;
    friend class Rigidbody;
    struct Event {
        enum Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
        Ref<GameObject> receiver;
        Ref<GameObject> other;
    };
    using Pair = std::pair<Collider*, Collider*>;

    // lifecycle, called by the components
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void markDirty() { dirty_ = true; }

    void syncPoses(bool checkShapes);
    void syncBody(Rigidbody& rb);
    void syncCollider(Collider& c, bool checkShapes);
    // Syncs only what moved since the last sync; false (nothing done) when that is not known.
    bool syncMoved();
    // Adds the bodies and colliders on `o` and below it to the moved lists.
    void collectBelow(const GameObject& o, const TypeInfo& bodyType, const TypeInfo& colliderType);
    void syncForQuery();
    void createBody(Rigidbody& rb);
    void applySettings(Rigidbody& rb);
    void updateMass(Rigidbody& rb);
    void rehome(Collider& c);
    void attach(Collider& c);
    void detach(Collider& c);
    void writeBack();
    void findTriggerPairs(std::set<Pair>& out);
    void findContactPairs(std::set<Pair>& out);
    void queueEvents(Event::Kind kind, const Pair& p);
    void dispatchEvents();
    void purgePairs(const Collider& c);
    void markSubtreePending(GameObject& root);

    Engine& engine_;
    class LayerDispatcher;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<LayerDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btGhostPairCallback> ghostCallback_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    Vec3 gravity_{0, -9.81f, 0};
    // Row `a`: a bit per layer that layer `a` collides with.
    std::array<uint32_t, 32> layerCollisions_;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> pendingColliders_;
    std::vector<Rigidbody*> pendingBodies_;
    std::vector<Collider*> ghosts_;
    std::vector<Transform*> moved_;
    std::vector<Rigidbody*> movedBodies_;  // kept between syncs so a sync allocates nothing
    std::vector<Collider*> movedColliders_;
    std::vector<btCollisionObject*> triggerCandidates_;
    uint64_t seenChanges_ = ~0ull;
    uint64_t levelRevision_ = 0;
    bool dirty_ = true;
    bool stepping_ = false;
    std::set<Pair> triggerPairs_, contactPairs_;
    std::vector<Event> events_;
};

// The running engine's physics world; installPhysics must have been called.
PhysicsWorld& physics();
bool hasPhysics();
// Creates the physics world and navigation for `engine` and hooks them into its loop (once per engine).
void installPhysics(Engine& engine);

}  // namespace sf
