/*
 * Hands out reusable objects by a pool number that counts from 1. spawn() takes an inactive
 * object, else makes one while the pool is below its size, else takes over one in use. Switching
 * an object off is enough to free it; recycle() also brings it back under this node. Both go
 * through pool(), which tidies the list first.
 */
#include "kits/fps/object_pool.h"

#include <algorithm>

#include "engine/engine.h"

namespace sf {

ObjectPool* ObjectPool::main() {
    for (Component* c : engine().liveComponents(registry().of<ObjectPool>()))
        if (!c->gameObject().pendingDestroy()) return static_cast<ObjectPool*>(c);
    return nullptr;
}

ObjectPool::Pool* ObjectPool::pool(int index) {
    if (index < 1 || index > static_cast<int>(templates.size()) || !templates[static_cast<size_t>(index - 1)])
        return nullptr;
    // Growing the vector can move its pools, so a Pool pointer must not be kept across calls.
    if (pools_.size() < templates.size()) pools_.resize(templates.size());
    Pool& p = pools_[static_cast<size_t>(index - 1)];
    // Destroyed objects leave the list here, which lets spawn() use its entries without testing
    // them. The list may now be shorter, so next is brought back into range.
    std::erase_if(p.objects, [](const Ref<GameObject>& o) { return !o; });
    if (p.next >= p.objects.size()) p.next = 0;
    return &p;
}

GameObject* ObjectPool::spawn(int index, Vec3 position, Quat rotation) {
    Pool* p = pool(index);
    if (!p) return nullptr;
    const size_t i = static_cast<size_t>(index - 1);
    // With sizes {5, 0} and a default of 20, pool 1 holds 5 and pools 2 and 3 hold 20. The minimum
    // of 1 keeps the list from being empty at the modulo below.
    const int limit = std::max(1, i < sizes.size() && sizes[i] > 0 ? sizes[i] : defaultSize);
    GameObject* chosen = nullptr;
    for (auto& o : p->objects)
        if (!o->activeSelf()) {
            chosen = o.get();
            break;
        }
    if (!chosen && static_cast<int>(p->objects.size()) < limit) {
        chosen = &engine().instantiate(*templates[i], position, rotation, &gameObject());
        p->objects.emplace_back(chosen);
    }
    if (!chosen) {
        // All in use: the oldest goes where it is needed now.
        chosen = p->objects[p->next].get();
        // With three objects in use, next runs 0, 1, 2 and then 0 again.
        p->next = (p->next + 1) % p->objects.size();
        chosen->setActive(false);
    }
    if (chosen->parent() != &gameObject()) chosen->setParent(&gameObject());
    // Back at the template's own size, whatever it was attached to before.
    if (!templates[i]->prefab.objects.empty()) chosen->transform().setLocalScale(templates[i]->prefab.objects.front().scale);
    // The pose is set before activation, so a reused object does not come alive at its old place.
    chosen->transform().setPosition(position);
    chosen->transform().setRotation(rotation);
    chosen->setActive(true);
    return chosen;
}

void ObjectPool::recycle(int index, GameObject& object) {
    object.setActive(false);
    if (object.parent() != &gameObject()) object.setParent(&gameObject());
    if (Pool* p = pool(index)) {
        // An object the pool does not know is adopted, and may take the list past its size.
        const bool known = std::any_of(p->objects.begin(), p->objects.end(),
                                       [&](const Ref<GameObject>& o) { return o.get() == &object; });
        if (!known) p->objects.emplace_back(&object);
    }
}

int ObjectPool::made(int index) const {
    if (index < 1 || index > static_cast<int>(pools_.size())) return 0;
    const auto& objs = pools_[static_cast<size_t>(index - 1)].objects;
    return static_cast<int>(std::count_if(objs.begin(), objs.end(), [](const Ref<GameObject>& o) { return bool(o); }));
}

// Counts by the object's own active flag, so one under an inactive parent still counts.
int ObjectPool::inUse(int index) const {
    if (index < 1 || index > static_cast<int>(pools_.size())) return 0;
    const auto& objs = pools_[static_cast<size_t>(index - 1)].objects;
    return static_cast<int>(
        std::count_if(objs.begin(), objs.end(), [](const Ref<GameObject>& o) { return o && o->activeSelf(); }));
}

void ObjectPool::bind(Binder<ObjectPool>& b) {
    b.field("templates", &ObjectPool::templates);
    b.field("sizes", &ObjectPool::sizes);
    b.field("defaultSize", &ObjectPool::defaultSize);
}

}  // namespace sf
