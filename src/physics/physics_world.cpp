/*
 * Runs a Bullet world behind the engine's colliders and rigid bodies. Added components only queue
 * up; flush then makes a collider a ghost, a child of its body's compound or a static object. A
 * step applies settings and poses, simulates, writes moved bodies back and compares touching pairs
 * with the previous step's to send events. Queries first bring poses up to date and use the
 * transform change count to skip idle work. Bodies are synced before colliders, because a child's
 * place is relative to its body's pose.
 */
#include "physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include "engine/log.h"
#include "physics/nav_mesh.h"

namespace sf {

namespace {

// Gives a pair one form whichever way round it was found, so (A, B) and (B, A) are the same entry
// in a set.
std::pair<Collider*, Collider*> ordered(Collider* a, Collider* b) {
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// What a Bullet object's user pointer is.
enum UserKind { kColliderObject = 1, kBodyObject = 2 };

// A shape this close (or overlapping) counts as touching.
constexpr float kTouchDistance = 1e-3f;
// Contact points kept by the solver within this gap count as a collision.
constexpr float kContactDistance = 1e-2f;
// How far an endless ray reaches.
constexpr float kFarDistance = 1e5f;

std::unique_ptr<PhysicsWorld> gWorld;
// Counts the installs; a hook remembers the number it was made under and stops acting once the
// count has moved on.
uint64_t gInstallId = 0;

// The collider behind a hit: the object itself, or the compound child `index` of a body.
Collider* colliderOf(const btCollisionObject* o, int index) {
    switch (o->getUserIndex()) {
        case kColliderObject: return static_cast<Collider*>(o->getUserPointer());
        case kBodyObject: {
            // The list is kept in the same order as the compound's child shapes, so Bullet's child
            // index picks the collider directly.
            const auto& children = static_cast<Rigidbody*>(o->getUserPointer())->colliders();
            if (index >= 0 && index < static_cast<int>(children.size())) return children[static_cast<size_t>(index)];
            // Without a usable index the answer is clear only for a body with a single part;
            // otherwise it is null and the callers skip the hit.
            return children.size() == 1 ? children.front() : nullptr;
        }
        default: return nullptr;
    }
}

bool isBelow(const GameObject& o, const GameObject& root) {
    // Starts at the object itself, so root counts as below itself.
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

// Decides which colliders a query may report. mayAccept is the coarse test for a whole Bullet
// object; accepts has to be asked again for the part actually hit, since one body can mix layers
// and triggers.
struct QueryFilter {
    uint32_t mask;
    bool triggers;
    const GameObject* ignored = nullptr;
    bool accepts(const Collider& c) const {
        const int layer = c.gameObject().layer();
        // The range check comes before the shift, which is undefined for a negative or too large
        // count. With mask 5, binary 101, layers 0 and 2 pass and layer 1 does not.
        return (triggers || !c.isTrigger()) && layer >= 0 && layer < 32 && ((mask >> layer) & 1u) &&
               (!ignored || !isBelow(c.gameObject(), *ignored));
    }
    // Broad test per Bullet object, before any narrow phase: a body passes when one of its children
    // would (layers are read live: a fighter's parts change layer when it dies).
    bool mayAccept(const btCollisionObject* o) const {
        if (o->getUserIndex() == kColliderObject) return accepts(*static_cast<Collider*>(o->getUserPointer()));
        if (o->getUserIndex() != kBodyObject) return false;
        const auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
        // The parts of a body hang at or below its object, so an ignored body is out without
        // asking each part.
        if (ignored && isBelow(rb->gameObject(), *ignored)) return false;
        return std::any_of(rb->colliders().begin(), rb->colliders().end(),
                           [this](const Collider* c) { return accepts(*c); });
    }
};

int childIndex(const btCollisionWorld::LocalRayResult& r) {
    // Bullet passes a compound's child index in m_triangleIndex. For a mesh it is a triangle
    // number, which colliderOf does not look at when the object is a single collider.
    return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
}

btVector3 worldNormal(const btCollisionWorld::LocalRayResult& r, bool inWorldSpace) {
    // A normal in the object's own space only needs its rotation, as a position means nothing to a
    // direction.
    return inWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
}

struct ClosestHit : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    Collider* hit = nullptr;
    btVector3 normal;
    explicit ClosestHit(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.mayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorldSpace) override {
        Collider* c = colliderOf(r.m_collisionObject, childIndex(r));
        // Returning the fraction unchanged leaves the ray at its present length, so a rejected
        // collider does not hide what lies behind it.
        if (!c || !filter.accepts(*c)) return m_closestHitFraction;
        hit = c;
        m_collisionObject = r.m_collisionObject;
        // Shortens the ray to this hit, so that Bullet drops whatever lies further away.
        m_closestHitFraction = r.m_hitFraction;
        normal = worldNormal(r, inWorldSpace);
        return r.m_hitFraction;
    }
};

// Gathers one hit per collider. m_closestHitFraction is not lowered on a hit, so the ray keeps its
// full length and objects behind the first one are tested too.
struct AllHits : btCollisionWorld::RayResultCallback {
    struct Hit {
        float fraction;
        Collider* collider;
        btVector3 normal;
    };
    QueryFilter filter;
    std::vector<Hit> hits;
    explicit AllHits(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.mayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorldSpace) override {
        Collider* c = colliderOf(r.m_collisionObject, childIndex(r));
        if (!c || !filter.accepts(*c)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        // A mesh reports every triangle it crosses: keep each collider's nearest.
        for (Hit& h : hits)
            if (h.collider == c) {
                if (r.m_hitFraction < h.fraction) h = {r.m_hitFraction, c, worldNormal(r, inWorldSpace)};
                return m_closestHitFraction;
            }
        hits.push_back({r.m_hitFraction, c, worldNormal(r, inWorldSpace)});
        return m_closestHitFraction;
    }
};

// The counterpart of ClosestHit for a swept shape; the base class records the fraction, point and
// normal, and this one adds the filter and the collider.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    QueryFilter filter;
    Collider* hit = nullptr;
    ClosestSweep(QueryFilter f, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.mayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorldSpace) override {
        Collider* c = colliderOf(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // Overlapping at the start is not a hit along the way.
        if (!c || !filter.accepts(*c) || r.m_hitFraction <= 0) return m_closestHitFraction;
        hit = c;
        return ClosestConvexResultCallback::addSingleResult(r, inWorldSpace);
    }
};

// Colliders of `other` whose shapes touch the query object.
struct TouchTest : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    std::vector<std::pair<const btCollisionObject*, int>> touching;
    const QueryFilter* filter = nullptr;  // when set, the broad phase is filtered by it
    explicit TouchTest(const btCollisionObject* s) : self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && (!filter || filter->mayAccept(o));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // The distance is negative for overlapping shapes, so this keeps overlaps and gaps up to
        // the limit.
        if (cp.getDistance() > kTouchDistance) return 0;
        // The two objects can arrive in either order, so the other side and its index are found by
        // comparing with self.
        const bool firstIsSelf = w0->getCollisionObject() == self;
        const btCollisionObject* other = firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
        const int index = firstIsSelf ? index1 : index0;
        // Kept once per object and index. A mesh has an index per triangle, so one collider can
        // still be listed several times, and the callers remove such repeats.
        for (auto& t : touching)
            if (t.first == other && t.second == index) return 0;
        touching.emplace_back(other, index);
        return 0;
    }
};

// Unity-style drag (v /= 1 + drag * dt each step) as Bullet damping (v *= (1 - d)^dt).
float dampingFor(float drag) {
    if (drag <= 0) return 0;
    const float dt = Time::fixedDeltaTime;
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02, d is 1 - 1.02^-50 =
    // 0.628, and over one step 0.372^0.02 = 0.980 is 1 / 1.02 again.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// The layers of a Bullet object: its collider's, or all of a body's children's.
uint32_t layersOf(const btCollisionObject* o) {
    const auto bitOf = [](const Collider& c) {
        const int layer = c.gameObject().layer();
        // A layer outside 0 to 31 adds no bit, which also avoids an undefined shift.
        return layer >= 0 && layer < 32 ? 1u << layer : 0u;
    };
    switch (o->getUserIndex()) {
        case kColliderObject: return bitOf(*static_cast<const Collider*>(o->getUserPointer()));
        case kBodyObject: {
            uint32_t bits = 0;
            for (const Collider* c : static_cast<const Rigidbody*>(o->getUserPointer())->colliders()) bits |= bitOf(*c);
            return bits;
        }
        default: return 0;
    }
}

}  // namespace

// Skips the narrow phase of pairs the collision matrix keeps apart.
class PhysicsWorld::LayerDispatcher : public btCollisionDispatcher {
public:
    // The matrix is held by reference, so a change through setLayersCollide counts from the next
    // test on without rebuilding anything.
    LayerDispatcher(btCollisionConfiguration* config, const std::array<uint32_t, 32>& matrix)
        : btCollisionDispatcher(config), matrix_(matrix) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        const uint32_t la = layersOf(a), lb = layersOf(b);
        // Objects without layers (none of ours) keep Bullet's own answer.
        if (!la || !lb) return true;
        // Walks the set bits of la: rest & (rest - 1) clears the lowest, so binary 1010 visits
        // layers 1 and 3. One allowed pair of layers lets the two objects through as a whole.
        for (uint32_t rest = la; rest; rest &= rest - 1)
            if (matrix_[static_cast<size_t>(__builtin_ctz(rest))] & lb) return true;
        return false;
    }

private:
    const std::array<uint32_t, 32>& matrix_;
};

namespace {

bool nearlyEqual(const btTransform& a, const btTransform& b) {
    constexpr float eps = 1e-5f;
    // Squared lengths are compared with the squared tolerance to save the roots. A quaternion and
    // its negative are the same rotation but count as different here, which costs no more than a
    // needless update.
    return (a.getOrigin() - b.getOrigin()).length2() < eps * eps &&
           (a.getRotation() - b.getRotation()).length2() < eps * eps;
}

template <class T>
void eraseValue(std::vector<T*>& v, const T* x) {
    // Keeps the order of the remaining entries and does nothing when x is absent.
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

// ---- construction -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    // Bullet's default pools hold 4,096 contact manifolds and pair algorithms (4 MB written at
    // start-up); a level touches a few hundred, and past the pool Bullet allocates one at a time.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    layerCollisions_.fill(kAllLayers);
    // The dispatcher takes the configuration and the matrix, and the world takes the dispatcher,
    // broad phase and solver, so they are made in this order.
    dispatcher_ = std::make_unique<LayerDispatcher>(config_.get(), layerCollisions_);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    ghostCallback_ = std::make_unique<btGhostPairCallback>();
    // Bullet needs this callback to maintain the overlap lists of pair-caching ghost objects, the
    // kind triggers are made of.
    broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(ghostCallback_.get());
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(toBt(gravity_));
    // Static colliders are re-bounded only when they move (see syncPoses).
    world_->setForceUpdateAllAabbs(false);
}

// Components may outlive the world, so reset clears their pointers into it before the Bullet
// objects go.
PhysicsWorld::~PhysicsWorld() { reset(); }

btCollisionWorld& PhysicsWorld::bulletWorld() { return *world_; }

// Writes both rows to keep the matrix symmetric: switching off 3 and 5 clears bit 5 in row 3 and
// bit 3 in row 5. Layers outside 0 to 31 are ignored.
void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    const auto set = [collide](uint32_t& row, int layer) {
        row = collide ? row | (1u << layer) : row & ~(1u << layer);
    };
    set(layerCollisions_[static_cast<size_t>(a)], b);
    set(layerCollisions_[static_cast<size_t>(b)], a);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return a >= 0 && a < 32 && b >= 0 && b < 32 && ((layerCollisions_[static_cast<size_t>(a)] >> b) & 1u);
}

void PhysicsWorld::setGravity(Vec3 g) {
    gravity_ = g;
    world_->setGravity(toBt(g));
    // Bodies with gravity switched off stay at zero, whatever the world's new value is.
    for (Rigidbody* rb : bodies_)
        if (rb->body_ && !rb->appliedGravity_) rb->body_->setGravity(btVector3(0, 0, 0));
}

// Empties the world and leaves it ready for use again. Remembered pairs and queued events are
// dropped, so no exit callbacks follow.
void PhysicsWorld::reset() {
    // Colliders go before bodies, because detach takes a child out of its body's compound and
    // needs that body whole.
    for (Collider* c : colliders_) {
        detach(*c);
        c->world_ = nullptr;
        c->liveIndex_ = -1;
        c->pending_ = false;
        c->body_ = nullptr;
    }
    for (Rigidbody* rb : bodies_) {
        // The handle exists only while the body is in the world. The body is then freed before the
        // compound shape it points to.
        if (rb->body_ && rb->body_->getBroadphaseHandle()) world_->removeRigidBody(rb->body_.get());
        rb->body_.reset();
        rb->compound_.reset();
        rb->children_.clear();
        rb->world_ = nullptr;
        rb->liveIndex_ = -1;
        rb->pending_ = false;
    }
    colliders_.clear();
    bodies_.clear();
    pendingColliders_.clear();
    pendingBodies_.clear();
    ghosts_.clear();
    triggerPairs_.clear();
    contactPairs_.clear();
    events_.clear();
    dirty_ = true;
}

// ---- membership ---------------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
    // Adding twice does nothing. Only the lists change here; the shape is built in flush, after
    // the bodies that were added alongside.
    if (c.world_ == this) return;
    c.world_ = this;
    c.liveIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    c.pending_ = true;
    pendingColliders_.push_back(&c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.world_ != this) return;
    // Has to come first, while home_, body_ and child_ still tell where the shape sits.
    detach(c);
    if (c.pending_) eraseValue(pendingColliders_, &c);
    // Removal without shifting: the last collider fills the gap and takes over its index, so
    // taking B from [A, B, C] leaves [A, C] with C at 1. If c is the last one, the swap writes its
    // own index back, which is why liveIndex_ is reset only afterwards.
    const size_t i = static_cast<size_t>(c.liveIndex_);
    colliders_[i] = colliders_.back();
    colliders_[i]->liveIndex_ = static_cast<int>(i);
    colliders_.pop_back();
    purgePairs(c);
    c.world_ = nullptr;
    c.liveIndex_ = -1;
    c.pending_ = false;
    c.body_ = nullptr;
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.world_ == this) return;
    rb.world_ = this;
    rb.liveIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&rb);
    rb.pending_ = true;
    pendingBodies_.push_back(&rb);
    // Colliders of this object may so far belong to an outer body or to none, so they have to be
    // homed again to join the new one.
    markSubtreePending(rb.gameObject());
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    if (rb.world_ != this) return;
    if (rb.body_ && rb.body_->getBroadphaseHandle()) world_->removeRigidBody(rb.body_.get());
    // Its colliders stay live: they find their next home (an outer body, or static) at the next flush.
    for (Collider* c : rb.children_) {
        // The whole compound is about to be destroyed, so its children are just marked homeless
        // instead of being taken out one by one.
        c->home_ = Collider::Home::None;
        c->child_ = -1;
        c->shape_.reset();
    }
    rb.children_.clear();
    // This search also finds triggers and shapes kept outside the compound, which name the body in
    // body_ but are not in children_. detach reads body_, so the pointer is cleared only after it.
    for (Collider* c : colliders_) {
        if (c->body_ != &rb) continue;
        detach(*c);
        c->body_ = nullptr;
        if (!c->pending_) {
            c->pending_ = true;
            pendingColliders_.push_back(c);
        }
    }
    rb.body_.reset();
    rb.compound_.reset();
    if (rb.pending_) eraseValue(pendingBodies_, &rb);
    const size_t i = static_cast<size_t>(rb.liveIndex_);
    bodies_[i] = bodies_.back();
    bodies_[i]->liveIndex_ = static_cast<int>(i);
    bodies_.pop_back();
    rb.world_ = nullptr;
    rb.liveIndex_ = -1;
    rb.pending_ = false;
}

void PhysicsWorld::markSubtreePending(GameObject& root) {
    std::vector<Collider*> found;
    root.getComponentsInChildren<Collider>(found);
    // The pending_ flag keeps a collider from being queued twice, and colliders not registered
    // with this world are passed over.
    for (Collider* c : found)
        if (c->world_ == this && !c->pending_) {
            c->pending_ = true;
            pendingColliders_.push_back(c);
        }
}

void PhysicsWorld::purgePairs(const Collider& c) {
    // The sets hold bare addresses: a later collider at the same address would seem to be touching
    // already and get no enter event. Dropping the pair here also means that no exit event is sent
    // for it.
    for (auto* set : {&triggerPairs_, &contactPairs_})
        std::erase_if(*set, [&](const Pair& p) { return p.first == &c || p.second == &c; });
}

// ---- homes: where a collider's shape lives in the simulation ------------------------------------

void PhysicsWorld::flush() {
    if (pendingBodies_.empty() && pendingColliders_.empty()) return;
    auto bodies = std::move(pendingBodies_);
    pendingBodies_.clear();
    // Bodies come before colliders, because rehome accepts only a body whose Bullet object exists.
    // The queue was moved out first, so the loop does not depend on a list that others can add to.
    for (Rigidbody* rb : bodies) {
        rb->pending_ = false;
        createBody(*rb);
    }
    auto cols = std::move(pendingColliders_);
    pendingColliders_.clear();
    for (Collider* c : cols) {
        // The flag and the world are checked again, so an entry that has been dealt with in the
        // meantime is not built twice.
        if (c->world_ != this || !c->pending_) continue;
        c->pending_ = false;
        rehome(*c);
    }
    // Attaching a part only marks the mass as dirty, so a body that gains twenty new parts is
    // recomputed once here.
    for (Rigidbody* rb : bodies_)
        if (rb->massDirty_) updateMass(*rb);
    dirty_ = true;
}

void PhysicsWorld::createBody(Rigidbody& rb) {
    // The tree lets rays and sweeps skip the parts they pass by instead of testing every one.
    rb.compound_ = std::make_unique<btCompoundShape>(true, 0);
    rb.pose_ = worldPose(rb.gameObject());
    // Starts with mass 0 and an empty compound; the real mass follows from updateMass, and the
    // parts are added as the colliders find their home.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, rb.compound_.get(), btVector3(0, 0, 0));
    info.m_startWorldTransform = toBt(rb.pose_.position, rb.pose_.rotation);
    rb.body_ = std::make_unique<btRigidBody>(info);
    rb.body_->setUserPointer(&rb);
    rb.body_->setUserIndex(kBodyObject);
    // The applied values record what Bullet was last given. Setting them apart from the wanted
    // ones makes applySettings push each setting on its first run.
    rb.appliedMass_ = rb.appliedDrag_ = rb.appliedAngularDrag_ = -1;
    rb.appliedKinematic_ = !rb.isKinematic;  // forces the first apply to add it to the world
    rb.appliedGravity_ = !rb.useGravity;
    applySettings(rb);
}

// Compares each setting with the value last handed to Bullet and passes on only the differences,
// which keeps it cheap enough to run for each body in each step.
void PhysicsWorld::applySettings(Rigidbody& rb) {
    btRigidBody* b = rb.body_.get();
    if (!b) return;
    const bool kinematic = rb.isKinematic;
    const bool kinematicChanged = kinematic != rb.appliedKinematic_;
    if (kinematicChanged) {
        // The filter group and the sorting into static and moving bodies are fixed when a body is
        // added, so it has to leave the world and come back.
        if (b->getBroadphaseHandle()) world_->removeRigidBody(b);
        int flags = b->getCollisionFlags();
        flags = kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT)
                          : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setCollisionFlags(flags);
        if (kinematic) {
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, 0, 0));
        }
        rb.appliedKinematic_ = kinematic;
        rb.massDirty_ = true;
        // The mass must be set before the body is added: Bullet flags a body of mass 0 as static,
        // and addRigidBody sorts bodies by that flag.
        updateMass(rb);
        // Kinematic bodies never sleep: they move whenever their transform does.
        const int group = kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
        // AllFilter has all bits set, so the xor clears just the static one and kinematic bodies
        // form no pairs with level geometry.
        const int mask = kinematic ? (btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter)
                                   : btBroadphaseProxy::AllFilter;
        world_->addRigidBody(b, group, mask);
        // Must follow the add, because addRigidBody puts a body flagged as static to sleep.
        b->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        b->setDeactivationTime(0);
    }
    // Runs after a kinematic change too, since adding a dynamic body can hand it the world's
    // gravity.
    if (kinematicChanged || rb.useGravity != rb.appliedGravity_) {
        int flags = b->getFlags();
        flags = rb.useGravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY);
        b->setFlags(flags);
        b->setGravity(rb.useGravity ? toBt(gravity_) : btVector3(0, 0, 0));
        rb.appliedGravity_ = rb.useGravity;
    }
    if (rb.drag != rb.appliedDrag_ || rb.angularDrag != rb.appliedAngularDrag_) {
        b->setDamping(dampingFor(rb.drag), dampingFor(rb.angularDrag));
        rb.appliedDrag_ = rb.drag;
        rb.appliedAngularDrag_ = rb.angularDrag;
    }
    if (rb.mass != rb.appliedMass_) rb.massDirty_ = true;
    if (rb.massDirty_) updateMass(rb);
}

// Takes the bounds, mass and inertia anew from the compound's present children. Calling it for a
// body without a Bullet object just clears the flag.
void PhysicsWorld::updateMass(Rigidbody& rb) {
    btRigidBody* b = rb.body_.get();
    rb.massDirty_ = false;
    if (!b) return;
    rb.compound_->recalculateLocalAabb();
    rb.appliedMass_ = rb.mass;
    // Goes by the applied state, which matches the flags already on the Bullet body; isKinematic
    // may have changed since.
    if (rb.appliedKinematic_) {
        b->setMassProps(0, btVector3(0, 0, 0));
    } else {
        // Bullet reads mass 0 as immovable, so a dynamic body gets at least 0.0001.
        const float m = std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        // Without children there is no extent to take an inertia from. It stays zero, which Bullet
        // treats as a body that does not rotate.
        if (rb.compound_->getNumChildShapes() > 0) rb.compound_->calculateLocalInertia(m, inertia);
        b->setMassProps(m, inertia);
    }
    b->updateInertiaTensor();
    if (b->getBroadphaseHandle()) world_->updateSingleAabb(b);
}

void PhysicsWorld::rehome(Collider& c) {
    // Comes first, while body_ still names the old body that detach has to work on.
    detach(c);
    // The nearest live body on the object or a parent carries it.
    c.body_ = nullptr;
    // Begins at the collider's own object and climbs. A body that flush has not yet created is
    // passed over, and addBody has queued its colliders for another try.
    for (GameObject* o = &c.gameObject(); o && !c.body_; o = o->parent())
        for (auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->world_ == this && rb->body_) {
                c.body_ = rb;
                break;
            }
    attach(c);
}

// Builds the shape and gives it one of three homes: a ghost for a trigger, a child of the body's
// compound when there is a body and the shape allows it, and a static object otherwise.
void PhysicsWorld::attach(Collider& c) {
    const Pose pose = worldPose(c.gameObject());
    c.pose_ = pose;
    // Stored before the shape is built: after a failure it is the key of the data that failed, and
    // syncCollider tries again only once the key differs.
    c.key_ = c.shapeKey();
    std::string error;
    auto shape = c.buildShape(pose.scale, error);
    if (!shape) {
        // Logged for the first failure in a row only; the next success clears broken_.
        if (!c.broken_) log().write(c.gameObject().path() + ": " + c.typeName() + ": " + error);
        c.broken_ = true;
        return;
    }
    c.broken_ = false;
    c.shape_ = std::move(shape);
    const Pose f = c.frame(pose);
    const btTransform t = toBt(f.position, f.rotation);

    if (c.isTrigger_) {
        auto g = std::make_unique<btPairCachingGhostObject>();
        g->setCollisionShape(c.shape_.get());
        g->setWorldTransform(t);
        g->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        g->setUserPointer(&c);
        g->setUserIndex(kColliderObject);
        // A static trigger only pairs with what moves; one on a body pairs with everything.
        const int group = btBroadphaseProxy::SensorTrigger | (c.body_ ? btBroadphaseProxy::DefaultFilter : 0);
        const int mask = c.body_ ? btBroadphaseProxy::AllFilter
                                 : (btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        world_->addCollisionObject(g.get(), group, mask);
        // A ghost must stay awake to follow whatever it is attached to.
        g->forceActivationState(DISABLE_DEACTIVATION);
        c.object_ = std::move(g);
        c.home_ = Collider::Home::Ghost;
        ghosts_.push_back(&c);
    } else if (c.body_ && c.compoundable()) {
        Rigidbody& rb = *c.body_;
        const Pose bp = worldPose(rb.gameObject());
        // A child's place is relative to its body: with the body at x = 10 and the shape at x =
        // 12, both unturned, it is 2.
        const btTransform rel = toBt(bp.position, bp.rotation).inverse() * t;
        rb.compound_->addChildShape(rel, c.shape_.get());
        // The index must equal the child's place in the compound, as colliderOf, detach and
        // syncCollider rely on it.
        c.child_ = static_cast<int>(rb.children_.size());
        rb.children_.push_back(&c);
        c.childTransform_ = rel;
        rb.massDirty_ = true;
        c.home_ = Collider::Home::Body;
    } else {
        // Colliders without a body end up here, and so do those on a body whose shape cannot join
        // a compound. The latter keep body_ and are moved along by syncCollider.
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(c.shape_.get());
        o->setWorldTransform(t);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->setUserPointer(&c);
        o->setUserIndex(kColliderObject);
        // Both filter values leave the static group out of the mask, so pieces of the level form
        // no pairs among themselves.
        world_->addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        // Asleep, so the step does not re-bound it; syncPoses does when it moves.
        o->setActivationState(ISLAND_SLEEPING);
        c.object_ = std::move(o);
        c.home_ = Collider::Home::Static;
        // Counts only static shapes that belong to no body; detach counts the same ones when they
        // go.
        if (!c.body_) ++levelRevision_;
    }
}

// Undoes attach for whichever home the collider has. body_ is left as it is, so the caller decides
// whether the collider changes its owner.
void PhysicsWorld::detach(Collider& c) {
    switch (c.home_) {
        case Collider::Home::Static:
            if (!c.body_) ++levelRevision_;
            [[fallthrough]];
        case Collider::Home::Ghost:
            if (c.home_ == Collider::Home::Ghost) eraseValue(ghosts_, &c);
            // Leaves the world before it is destroyed, since Bullet holds only a raw pointer to
            // it.
            world_->removeCollisionObject(c.object_.get());
            c.object_.reset();
            break;
        case Collider::Home::Body: {
            Rigidbody& rb = *c.body_;
            const size_t i = static_cast<size_t>(c.child_);
            // The compound swaps its last child into the hole; mirror that.
            rb.compound_->removeChildShapeByIndex(c.child_);
            // Removing B from [A, B, C] leaves [A, C], and C takes index 1.
            rb.children_[i] = rb.children_.back();
            rb.children_[i]->child_ = static_cast<int>(i);
            rb.children_.pop_back();
            rb.massDirty_ = true;
            // While Bullet is stepping the body is only marked, and step brings its mass up to
            // date afterwards.
            if (!stepping_) updateMass(rb);
            break;
        }
        case Collider::Home::None: break;
    }
    c.home_ = Collider::Home::None;
    c.child_ = -1;
    // Freed last, when neither an object nor a compound refers to it.
    c.shape_.reset();
}

// ---- keeping poses in step with the objects -----------------------------------------------------

void PhysicsWorld::syncBody(Rigidbody& rb) {
    btRigidBody* b = rb.body_.get();
    if (!b) return;
    const Pose p = worldPose(rb.gameObject());
    // pose_ is where the body and its object last agreed. writeBack refreshes it after the
    // simulation moves a body, so a difference here means that something else moved the object.
    if (p.position != rb.pose_.position || p.rotation != rb.pose_.rotation) {
        // Kinematic: moved by its transform. Dynamic: teleported by a script.
        const btTransform t = toBt(p.position, p.rotation);
        b->setWorldTransform(t);
        if (!rb.appliedKinematic_) {
            // The interpolation pose has to jump along with the body, and activate wakes a
            // sleeping one, which would otherwise hang at its new place without falling.
            // Velocities are kept.
            b->setInterpolationWorldTransform(t);
            b->activate(true);
        }
        world_->updateSingleAabb(b);
    }
    rb.pose_ = p;
}

void PhysicsWorld::syncCollider(Collider& c, bool checkShapes) {
    // flush will build it from scratch with the pose of that moment.
    if (c.pending_) return;
    if (c.home_ == Collider::Home::None) {
        // Broken data that has since changed gets another try.
        if (checkShapes && c.broken_ && c.shapeKey() != c.key_) rehome(c);
        return;
    }
    const Pose p = worldPose(c.gameObject());
    // The scale is built into the shape, so a new scale calls for a new shape just as changed
    // shape data does.
    if (p.scale != c.pose_.scale || (checkShapes && c.shapeKey() != c.key_)) {
        rehome(c);
        // Rebuilding leaves the body's mass dirty; settling it now also refreshes the bounds that
        // queries depend on.
        if (c.body_ && c.body_->massDirty_) updateMass(*c.body_);
        return;
    }
    if (p == c.pose_) return;
    c.pose_ = p;
    const Pose f = c.frame(p);
    const btTransform t = toBt(f.position, f.rotation);
    if (c.home_ == Collider::Home::Body) {
        Rigidbody& rb = *c.body_;
        // Uses the pose the body was last synced to, so syncBody must have run before. When body
        // and part move together the relative place stays the same, and the next line ends the
        // work.
        const btTransform rel = toBt(rb.pose_.position, rb.pose_.rotation).inverse() * t;
        // Compared with the place last given to Bullet, so many tiny shifts still add up to an
        // update once they pass the tolerance.
        if (nearlyEqual(rel, c.childTransform_)) return;
        c.childTransform_ = rel;
        rb.compound_->updateChildTransform(c.child_, rel, true);
        world_->updateSingleAabb(rb.body_.get());
    } else {
        c.object_->setWorldTransform(t);
        world_->updateSingleAabb(c.object_.get());
    }
}

void PhysicsWorld::syncPoses(bool checkShapes) {
    // Everything is checked here, so the list of what moved meanwhile is spent.
    Transform::takeMoved(moved_);
    moved_.clear();
    // Bodies first, since the colliders below are placed relative to pose_ of their body.
    for (Rigidbody* rb : bodies_) syncBody(*rb);
    // Rehoming may reorder the list (never shrinks it here), so index rather than iterate.
    for (size_t i = 0; i < colliders_.size(); ++i) syncCollider(*colliders_[i], checkShapes);
}

void PhysicsWorld::collectBelow(const GameObject& o, const TypeInfo& bodyType, const TypeInfo& colliderType) {
    // An inactive object ends the descent, so nothing below it is collected.
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        // The registered type answers what a dynamic_cast would, without its cost on every part.
        const TypeInfo& type = c->type();
        if (type.isA(colliderType)) movedColliders_.push_back(static_cast<Collider*>(c.get()));
        else if (type.isA(bodyType)) movedBodies_.push_back(static_cast<Rigidbody*>(c.get()));
    }
    // A moved parent carries its whole subtree along, though the children themselves need not be
    // on the list.
    for (const auto& child : o.children()) collectBelow(*child, bodyType, colliderType);
}

bool PhysicsWorld::syncMoved() {
    // On false the callers fall back to the full pass in syncPoses.
    if (!Transform::takeMoved(moved_)) return false;
    // Every body first: a moved part's place in its body's compound is taken from the body's pose.
    const TypeInfo& bodyType = registry().of<Rigidbody>();
    const TypeInfo& colliderType = registry().of<Collider>();
    movedBodies_.clear();
    movedColliders_.clear();
    // An object comes up twice when both it and a parent are listed; the second sync finds its
    // pose unchanged and stops early.
    for (Transform* t : moved_) collectBelow(t->gameObject(), bodyType, colliderType);
    moved_.clear();
    for (Rigidbody* rb : movedBodies_)
        if (rb->world_ == this) syncBody(*rb);
    // Shape keys are not compared here, which saves computing one per moved collider; a changed
    // scale is still noticed.
    for (Collider* c : movedColliders_)
        if (c->world_ == this) syncCollider(*c, false);
    return true;
}

void PhysicsWorld::sync() {
    flush();
    syncPoses(true);
    // Taken after the sync, so that changes made up to this point count as seen.
    seenChanges_ = Transform::changeCount();
    dirty_ = false;
}

void PhysicsWorld::syncForQuery() {
    // flush sets dirty_ when it had anything to build, so new objects lead to the full pass below.
    flush();
    // Nothing moved and nothing changed since the last sync: the simulation is current.
    if (!dirty_ && Transform::changeCount() == seenChanges_) return;
    // Shape data changes through the setters mark the world dirty; the step catches the rest.
    // Otherwise only what moved (and what hangs below it) needs a look.
    if (dirty_ || !syncMoved()) syncPoses(dirty_);
    seenChanges_ = Transform::changeCount();
    dirty_ = false;
}

void PhysicsWorld::writeBack() {
    for (Rigidbody* rb : bodies_) {
        btRigidBody* b = rb->body_.get();
        // Kinematic bodies are led by their transform, not the other way round, and sleeping ones
        // have not moved.
        if (!b || rb->appliedKinematic_ || !b->isActive()) continue;
        const btTransform& t = b->getWorldTransform();
        Transform& tr = rb->gameObject().transform();
        tr.setPosition(toVec(t.getOrigin()));
        tr.setRotation(toQuat(t.getRotation()));
        // Read back from the object rather than copied from Bullet: the way through parent
        // transforms can round the values, and syncBody would take the difference for a teleport.
        rb->pose_ = worldPose(rb->gameObject());
    }
}

// ---- the step and its callbacks -----------------------------------------------------------------

void PhysicsWorld::step(float dt) {
    flush();
    // Settings follow flush, which creates the bodies, and come before the poses, because syncBody
    // treats kinematic and dynamic bodies differently.
    for (Rigidbody* rb : bodies_) applySettings(*rb);
    syncPoses(true);
    stepping_ = true;
    // With 0 substeps Bullet advances once by exactly dt, without splitting the time or
    // interpolating.
    world_->stepSimulation(dt, 0);
    stepping_ = false;
    writeBack();
    // Triggers and compounds on bodies that just moved follow them before the overlap tests.
    if (!syncMoved()) syncPoses(false);
    for (Rigidbody* rb : bodies_)
        if (rb->massDirty_) updateMass(*rb);
    // Noted before the callbacks run, so whatever they move is seen as new by the next query.
    seenChanges_ = Transform::changeCount();
    dirty_ = false;

    std::set<Pair> triggers, contacts;
    findTriggerPairs(triggers);
    findContactPairs(contacts);
    // New pairs enter and missing ones exit: with A-B before and B-C now, A-B exits and B-C
    // enters. Solid contacts report only the enter.
    for (const Pair& p : triggers)
        if (!triggerPairs_.count(p)) queueEvents(Event::TriggerEnter, p);
    for (const Pair& p : triggerPairs_)
        if (!triggers.count(p)) queueEvents(Event::TriggerExit, p);
    for (const Pair& p : contacts)
        if (!contactPairs_.count(p)) queueEvents(Event::CollisionEnter, p);
    // Stored before dispatching, because a callback may remove a collider and purgePairs must then
    // clean the very sets the next step compares with.
    triggerPairs_ = std::move(triggers);
    contactPairs_ = std::move(contacts);
    dispatchEvents();
}

namespace {

// Objects whose bounds overlap a trigger's now and whose filters pair them with it. Asked of the
// broad phase's trees directly: a second pass of its pair search each step would shuffle every
// moving object between its trees.
struct BoundsOverlap : btBroadphaseAabbCallback {
    const btBroadphaseProxy* self;
    std::vector<btCollisionObject*>& found;
    BoundsOverlap(const btBroadphaseProxy* s, std::vector<btCollisionObject*>& out) : self(s), found(out) {}
    bool process(const btBroadphaseProxy* p) override {
        // Both sides have to want the pair: each one's group must appear in the other's mask.
        const bool paired = (p->m_collisionFilterGroup & self->m_collisionFilterMask) &&
                            (self->m_collisionFilterGroup & p->m_collisionFilterMask);
        // The boxes in the tree can be larger than the objects' own, so the exact bounds are
        // compared once more.
        if (p != self && paired && TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, self->m_aabbMin, self->m_aabbMax))
            found.push_back(static_cast<btCollisionObject*>(p->m_clientObject));
        return true;
    }
};

}  // namespace

void PhysicsWorld::findTriggerPairs(std::set<Pair>& out) {
    // A member is reused as the buffer, so its capacity carries over from trigger to trigger and
    // step to step.
    std::vector<btCollisionObject*>& near = triggerCandidates_;
    for (Collider* t : ghosts_) {
        btCollisionObject* ghost = t->object_.get();
        const btBroadphaseProxy* proxy = ghost->getBroadphaseHandle();
        if (!proxy) continue;
        near.clear();
        BoundsOverlap overlap(proxy, near);
        broadphase_->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, overlap);
        for (btCollisionObject* other : near) {
            // The broad phase pairs bounding boxes; only touching shapes count.
            TouchTest test(ghost);
            world_->contactPairTest(ghost, other, test);
            for (auto& [obj, index] : test.touching) {
                Collider* c = colliderOf(obj, index);
                if (!c || c == t) continue;
                // Two pieces of level geometry never report; neither do two parts of one body.
                if (!t->body_ && !c->body_) continue;
                if (t->body_ && t->body_ == c->body_) continue;
                // Two triggers can find each other from both sides, and a mesh can touch with
                // several triangles; the ordered pair in a set counts them once.
                out.insert(ordered(t, c));
            }
        }
    }
}

void PhysicsWorld::findContactPairs(std::set<Pair>& out) {
    // Reads the contacts left by the step just made, so no shapes are tested again.
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!a->hasContactResponse() || !b->hasContactResponse()) continue;  // triggers
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet also keeps points whose shapes are slightly apart; a positive distance is the
            // width of that gap.
            if (pt.getDistance() > kContactDistance) continue;
            Collider* ca = colliderOf(a, pt.m_index0);
            Collider* cb = colliderOf(b, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            // At least one side must be moved by the simulation, so kinematic bodies meeting each
            // other or the level report nothing.
            const bool dynamicA = ca->body_ && !ca->body_->appliedKinematic_;
            const bool dynamicB = cb->body_ && !cb->body_->appliedKinematic_;
            if (!dynamicA && !dynamicB) continue;
            if (ca->body_ && ca->body_ == cb->body_) continue;
            out.insert(ordered(ca, cb));
        }
    }
}

void PhysicsWorld::queueEvents(Event::Kind kind, const Pair& p) {
    // Each side is told of the other collider's object. If a collider sits on a child of its body,
    // the body's object is told as well, so one pair makes two to four events.
    auto side = [&](Collider* self, Collider* other) {
        GameObject& otherObject = other->gameObject();
        events_.push_back({kind, &self->gameObject(), &otherObject});
        if (self->body_ && &self->body_->gameObject() != &self->gameObject())
            events_.push_back({kind, &self->body_->gameObject(), &otherObject});
    };
    side(p.first, p.second);
    side(p.second, p.first);
}

void PhysicsWorld::dispatchEvents() {
    // Callbacks may destroy, disable or move anything, so each one checks what still lives.
    auto events = std::move(events_);
    events_.clear();
    for (const Event& e : events) {
        if (!e.receiver || !e.other) continue;
        std::vector<Ref<Component>> comps;
        // Copied first, because a callback may add or remove components and upset a loop over the
        // live list.
        for (auto& c : e.receiver->components()) comps.emplace_back(c.get());
        for (const Ref<Component>& ref : comps) {
            Component* c = ref.get();
            // Asked again before each call: the callback just made may have destroyed or disabled
            // this component, or destroyed the other object.
            if (!c || !c->isActiveAndEnabled() || !e.other) continue;
            switch (e.kind) {
                case Event::TriggerEnter: c->onTriggerEnter(*e.other); break;
                case Event::TriggerExit: c->onTriggerExit(*e.other); break;
                case Event::CollisionEnter: c->onCollisionEnter(*e.other); break;
            }
        }
    }
}

// ---- queries ------------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask,
                                                bool hitTriggers, const GameObject* ignored) {
    const float len = glm::length(direction);
    // The comparisons are written so that NaN fails them too. The direction may have any length
    // above the limit, as it is normalized below.
    if (!(len > 1e-9f) || !(maxDistance > 0)) return std::nullopt;
    syncForQuery();
    const Vec3 dir = direction / len;
    // Turns an endless distance into a finite end point for Bullet.
    const float reach = std::min(maxDistance, kFarDistance);
    const btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
    ClosestHit cb({mask, hitTriggers, ignored});
    world_->rayTest(from, to, cb);
    if (!cb.hit) return std::nullopt;
    RaycastHit h;
    // The fraction refers to the ray actually cast: 0.25 of a reach of 40 is a distance of 10.
    h.distance = cb.m_closestHitFraction * reach;
    h.point = origin + dir * h.distance;
    // The length is tested first, since normalizing a zero vector would divide by zero.
    h.normal = toVec(cb.normal.length2() > 0 ? cb.normal.normalized() : cb.normal);
    if (glm::dot(h.normal, dir) > 0) h.normal = -h.normal;  // a mesh triangle seen from behind
    h.collider = cb.hit;
    h.rigidbody = cb.hit->body_;
    return h;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask,
                                                 bool hitTriggers) {
    std::vector<RaycastHit> out;
    const float len = glm::length(direction);
    if (!(len > 1e-9f) || !(maxDistance > 0)) return out;
    syncForQuery();
    const Vec3 dir = direction / len;
    const float reach = std::min(maxDistance, kFarDistance);
    // Each collider comes back once, at its nearest crossing, and the list is sorted from near to
    // far before the hits are converted.
    AllHits cb({mask, hitTriggers});
    world_->rayTest(toBt(origin), toBt(origin + dir * reach), cb);
    // Bullet reports hits in traversal order.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const AllHits::Hit& a, const AllHits::Hit& b) {
        return a.fraction < b.fraction;
    });
    out.reserve(cb.hits.size());
    for (const AllHits::Hit& x : cb.hits) {
        RaycastHit h;
        h.distance = x.fraction * reach;
        h.point = origin + dir * h.distance;
        h.normal = toVec(x.normal.length2() > 0 ? x.normal.normalized() : x.normal);
        // Turned to face the ray's origin, as in raycast.
        if (glm::dot(h.normal, dir) > 0) h.normal = -h.normal;
        h.collider = x.collider;
        h.rigidbody = x.collider->body_;
        out.push_back(h);
    }
    return out;
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                   uint32_t mask, bool hitTriggers) {
    const float len = glm::length(direction);
    // A radius of 0 is refused here, while overlapSphere accepts it.
    if (!(len > 1e-9f) || !(maxDistance > 0) || !(radius > 0)) return std::nullopt;
    syncForQuery();
    const Vec3 dir = direction / len;
    const float reach = std::min(maxDistance, kFarDistance);
    // A sphere looks the same from all sides, so both ends can do without a rotation.
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * reach));
    btSphereShape sphere(radius);
    ClosestSweep cb({mask, hitTriggers}, from.getOrigin(), to.getOrigin());
    world_->convexSweepTest(&sphere, from, to, cb);
    if (!cb.hit) return std::nullopt;
    RaycastHit h;
    // The distance is how far the sphere's centre travels; the point is where its surface touches,
    // so the two do not match along the direction as they do for a ray.
    h.distance = cb.m_closestHitFraction * reach;
    h.point = toVec(cb.m_hitPointWorld);
    h.normal = toVec(cb.m_hitNormalWorld.length2() > 0 ? cb.m_hitNormalWorld.normalized() : cb.m_hitNormalWorld);
    if (glm::dot(h.normal, dir) > 0) h.normal = -h.normal;
    h.collider = cb.hit;
    h.rigidbody = cb.hit->body_;
    return h;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 centre, float radius, uint32_t mask, bool hitTriggers) {
    std::vector<Collider*> out;
    if (!(radius >= 0)) return out;
    syncForQuery();
    // A radius of 0 becomes a tiny sphere, so a single point can be tested; negative and NaN radii
    // have already returned an empty list.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is not added to the world and exists only for this one contact test.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    const QueryFilter filter{mask, hitTriggers};
    TouchTest test(&probe);
    // The test keeps just the address, so the filter has to live until contactTest is done.
    test.filter = &filter;
    world_->contactTest(&probe, test);
    for (auto& [obj, index] : test.touching) {
        Collider* c = colliderOf(obj, index);
        // The broad test lets a whole body through, so each touched part is checked by itself. The
        // search drops repeats from meshes touched by several triangles.
        if (c && filter.accepts(*c) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
}

// ---- the engine's world -------------------------------------------------------------------------

PhysicsWorld& physics() {
    // The assert disappears in builds with NDEBUG, so installing first is a precondition;
    // hasPhysics is the way to ask.
    assert(gWorld && "installPhysics has not been called");
    return *gWorld;
}

// Also false when the world was made for an engine other than the current one.
bool hasPhysics() { return gWorld && hasEngine() && &engine() == &gWorld->engine(); }

void installPhysics(Engine& engine) {
    // A world from an earlier engine is empty by now: that engine unloaded its scene as it went.
    gWorld.reset();
    // The old world was released before this line, so its components are let go before the new one
    // exists.
    gWorld = std::make_unique<PhysicsWorld>(engine);
    installNavigation(engine);
    // Hooks of an earlier install on this engine find their world gone and do nothing.
    const uint64_t id = ++gInstallId;
    auto current = [id] { return gInstallId == id && gWorld ? gWorld.get() : nullptr; };
    engine.addHook(Engine::HookPoint::PhysicsStep, [current] {
        if (PhysicsWorld* w = current()) w->step(Time::fixedDeltaTime);
    });
    // Navigation is cleared together with the physics world, and the next SceneLoaded builds it
    // again from the world as it then stands.
    engine.addHook(Engine::HookPoint::SceneUnloaded, [current] {
        if (PhysicsWorld* w = current()) {
            w->reset();
            navigation().clear();
        }
    });
    engine.addHook(Engine::HookPoint::SceneLoaded, [current] {
        if (PhysicsWorld* w = current()) navigation().build(*w);
    });
}

}  // namespace sf
