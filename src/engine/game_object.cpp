/*
 * Keeps the object tree, its poses and the active state that decides which component callbacks
 * run. Parents own their children and the scene owns the roots, while world poses are worked out
 * from the local ones on each call. Activation flows down through refreshHierarchy(), which wakes
 * components and hands them to the engine's tick lists by way of goLive() and endLive(). Pose
 * setters report to noteMoved(), and takeMoved() hands over the gathered list.
 */
#include "engine/game_object.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/scene.h"

namespace sf {

// ---- Transform ---------------------------------------------------------------------------------

glm::mat4 Transform::localToWorld() const {
    // Scale applies first, then rotation, then translation; the parents' matrices follow on the
    // left.
    glm::mat4 m = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1), localScale_);
    if (GameObject* p = owner_.parent()) return p->transform().localToWorld() * m;
    return m;
}

// Lists a transform once per take, however often it moves. Only the moved one is listed, though
// its descendants' world poses change with it.
void Transform::noteMoved() {
    ++changeCount_;
    ++listedChanges_;
    // A mark equal to the current generation means already listed. takeMoved() raises the
    // generation, which outdates all marks without visiting the transforms.
    if (listedIn_ == takeGeneration_ || movedOverflow_) return;
    listedIn_ = takeGeneration_;
    if (moved_.size() >= kMovedListLimit) {
        movedOverflow_ = true;
        moved_.clear();
        return;
    }
    moved_.push_back(this);
}

bool Transform::takeMoved(std::vector<Transform*>& out) {
    // False after an overflow, or when the two change counts differ; the list then can't stand for
    // all the changes.
    const bool complete = !movedOverflow_ && listedChanges_ == changeCount_;
    out.clear();
    out.swap(moved_);
    movedOverflow_ = false;
    listedChanges_ = changeCount_;
    ++takeGeneration_;
    return complete;
}

Vec3 Transform::position() const {
    if (GameObject* p = owner_.parent()) return p->transform().transformPoint(localPosition_);
    return localPosition_;
}

Quat Transform::rotation() const {
    if (GameObject* p = owner_.parent()) return p->transform().rotation() * localRotation_;
    return localRotation_;
}

Vec3 Transform::lossyScale() const {
    // A plain product per axis: 2 under a parent of 3 gives 6. Rotation between the levels is not
    // accounted for.
    if (GameObject* p = owner_.parent()) return p->transform().lossyScale() * localScale_;
    return localScale_;
}

void Transform::setPosition(Vec3 world) {
    // Needs a parent matrix that can be inverted, so no scale of 0 on any axis above.
    if (GameObject* p = owner_.parent()) localPosition_ = p->transform().inverseTransformPoint(world);
    else localPosition_ = world;
    noteMoved();
}

void Transform::setRotation(Quat world) {
    if (GameObject* p = owner_.parent()) localRotation_ = glm::normalize(glm::inverse(p->transform().rotation()) * world);
    else localRotation_ = glm::normalize(world);
    noteMoved();
}

void Transform::lookAt(Vec3 target) {
    const Vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it was.
    if (glm::length(dir) > 1e-6f) setRotation(lookRotation(dir));
}

Vec3 Transform::transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1)); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1));
}

// ---- Component ---------------------------------------------------------------------------------

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::typeName() const { return type_->name; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // On an inactive or half-built object only the flag changes; refreshHierarchy() reads it on
    // activation.
    if (!owner_->activeInHierarchy_ || owner_->constructing_) return;
    if (on && !live_) owner_->goLive(*this);
    else if (!on && live_) {
        // Unlike endLive(), this path doesn't call onLiveEnded().
        live_ = false;
        engine().componentEndLive(*this);
        onDisable();
    }
}

// ---- GameObject --------------------------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::child(int i) const {
    return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)].get() : nullptr;
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    refreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::goLive(Component& c) {
    c.live_ = true;
    engine().componentLive(c);
    c.onEnable();
}

void GameObject::endLive(Component& c) {
    c.live_ = false;
    engine().componentEndLive(c);
    c.onDisable();
    c.onLiveEnded();
}

void GameObject::refreshHierarchy(bool parentActive) {
    if (constructing_) return;
    const bool now = activeSelf_ && parentActive;
    // No change here means none below either, so the descent stops.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        // Index loops: a callback may add components or children.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
            Component& c = *components_[i];
            if (c.destroyed_) continue;
            // awake() comes once in a component's life, even when it is disabled. Each component
            // is woken and enabled before the next one is woken.
            if (!c.awoken_) {
                c.awoken_ = true;
                c.awake();
            }
            if (c.enabled_ && !c.live_ && activeInHierarchy_) goLive(c);
        }
        for (size_t i = 0; i < children_.size() && activeInHierarchy_; ++i) children_[i]->refreshHierarchy(true);
    } else {
        for (size_t i = 0; i < components_.size(); ++i)
            if (components_[i]->live_) endLive(*components_[i]);
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshHierarchy(false);
    }
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // never under its own descendant
    // Read before the move, while the old parent still defines the world pose.
    const Vec3 pos = transform_.position();
    const Quat rot = transform_.rotation();
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    // Holds ownership between the two lists; erasing without it would free the object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    (newParent ? newParent->children_ : scene_->roots_).push_back(std::move(self));
    // The world pose may change even though the local one doesn't.
    transform_.noteMoved();
    // Only position and rotation are kept; the world scale follows the new parent.
    if (keepWorldPose) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
    }
    refreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// Takes one name per level, as in "arm/hand", and follows the first child that matches. An empty
// path gives the object itself.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

std::string GameObject::path() const { return (parent_ ? parent_->path() : std::string()) + "/" + name_; }

Component* GameObject::addComponent(const TypeInfo& type) {
    auto c = type.create();
    Component* raw = c.get();
    raw->owner_ = this;
    raw->type_ = &type;
    components_.push_back(std::move(c));
    // Before awake(), so that the component can already be found by type there.
    engine().componentCreated(*raw);
    if (activeInHierarchy_ && !constructing_) {
        raw->awoken_ = true;
        raw->awake();
        // awake() may have deactivated the object or already made the component live, hence the
        // fresh checks.
        if (raw->enabled_ && activeInHierarchy_ && !raw->live_) goLive(*raw);
    }
    return raw;
}

// ---- Scene -------------------------------------------------------------------------------------

GameObject* Scene::find(std::string_view path) const {
    // Drops the leading slash that GameObject::path() writes, so its result can be used here.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (auto& r : roots_)
        if (r->name() == rootName)
            return slash == std::string_view::npos ? r.get() : r->find(path.substr(slash + 1));
    return nullptr;
}

// Visits parents before their children. The callback must not add or remove objects, since the
// lists are being iterated.
void Scene::forEach(const std::function<void(GameObject&)>& fn) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        fn(o);
        for (auto& c : o.children()) walk(*c);
    };
    for (auto& r : roots_) walk(*r);
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEach([&](GameObject& o) {
        if (!found && o.activeInHierarchy() && o.tag() == tag) found = &o;
    });
    return found;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEach([&](GameObject& o) {
        if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
    });
    return out;
}

}  // namespace sf
