#pragma once
// Scene objects, their transforms and the components they carry.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace sf {

class GameObject;
class Scene;
struct TypeInfo;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    // A listed transform that goes away spoils the list (it holds plain pointers).
    ~Transform() {
        if (listedIn_ == takeGeneration_ && !movedOverflow_) {
            movedOverflow_ = true;
            moved_.clear();
        }
    }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; noteMoved(); }
    void setLocalRotation(Quat q) { localRotation_ = glm::normalize(q); noteMoved(); }
    void setLocalScale(Vec3 s) { localScale_ = s; noteMoved(); }
    Vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalEulerAngles(Vec3 deg) { localRotation_ = eulerToQuat(deg); noteMoved(); }

    // World-space values, through the parent chain.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setEulerAngles(Vec3 deg) { setRotation(eulerToQuat(deg)); }

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    void rotate(Vec3 eulerDegrees) {
        localRotation_ = glm::normalize(localRotation_ * eulerToQuat(eulerDegrees));
        noteMoved();
    }
    void lookAt(Vec3 worldTarget);

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

    glm::mat4 localToWorld() const;

    GameObject& gameObject() const { return owner_; }

    // Rises with every pose change of any transform (and every re-parenting), so caches such as
    // the physics world can skip their scan when nothing moved.
    static uint64_t changeCount() { return changeCount_; }
    static void noteChange() { ++changeCount_; }
    // The transforms that changed (each once) since the last take, so a cache updates
    // what moved and not everything; below them their children moved too. False when more moved
    // than the list holds (or a change came without a transform): then everything must be checked.
    static bool takeMoved(std::vector<Transform*>& out);
    // Marks this transform as changed (the setters do; so does a re-parenting).
    void noteMoved();

private:
    static constexpr size_t kMovedListLimit = 4096;
    static inline uint64_t changeCount_ = 0;
    static inline uint64_t listedChanges_ = 0;  // changeCount_ as far as the moved list accounts for it
    static inline std::vector<Transform*> moved_;
    static inline bool movedOverflow_ = false;
    static inline uint64_t takeGeneration_ = 1;
    uint64_t listedIn_ = 0;  // the take generation this transform was last listed in
    GameObject& owner_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
};

// Base of everything attached to a GameObject. The lifecycle hooks run as described in DESIGN.md 3.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const TypeInfo& type() const { return *type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in hierarchy: the component receives its updates.
    bool isActiveAndEnabled() const { return live_; }
    uint64_t creationSeq() const { return seq_; }

    template <class T>
    T* getComponent() const;

    // Lifecycle: created, activated, started, every frame, after all frame updates, every physics step.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Physics callbacks with the other object.
    virtual void onTriggerEnter(GameObject& other) {}
    virtual void onTriggerExit(GameObject& other) {}
    virtual void onCollisionEnter(GameObject& other) {}

protected:
    // Called when the component stops being live (deactivation, disabling, destruction).
    virtual void onLiveEnded() {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint64_t seq_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyed_ = false;
    int updateSlot_ = -1, lateSlot_ = -1, fixedSlot_ = -1, startSlot_ = -1;
};

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int i) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Moves this object under `parent` (nullptr: to the scene root), keeping its world pose if asked.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    // Finds a descendant by a path of names joined by '/', first match in child order.
    GameObject* find(std::string_view path) const;
    // Index among its siblings (root index for root objects).
    int siblingIndex() const;
    // Path from the root, names joined by '/', with a leading '/'.
    std::string path() const;

    Component* addComponent(const TypeInfo& type);
    template <class T>
    T& addComponent();
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (auto& ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    bool pendingDestroy() const { return pendingDestroy_; }

private:
    friend class Scene;
    friend class Engine;
    friend class Component;
    void refreshHierarchy(bool parentActive);
    void goLive(Component& c);
    void endLive(Component& c);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    bool constructing_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

}  // namespace sf
