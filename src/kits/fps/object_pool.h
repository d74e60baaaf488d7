#pragma once
// Objects made once from templates and reused: bullet marks, effects, pooled props. Pool k
// (counting from 1; 0 means "not pooled") makes its objects from `templates[k - 1]` under the
// pool's own node, up to its size, then reuses the oldest.
#include <vector>

#include "engine/behaviour.h"
#include "engine/content.h"

namespace sf {

class ObjectPool : public Behaviour {
public:
    std::vector<const Template*> templates;
    // Objects per pool before the oldest is reused; a missing entry takes `defaultSize`.
    std::vector<int> sizes;
    int defaultSize = 20;

    // The pool of the running scene: the first live one.
    static ObjectPool* main();

    // An object of pool `index`, active at that pose (a free one, a new one, or the oldest reused);
    // nullptr for a pool that does not exist.
    GameObject* spawn(int index, Vec3 position, Quat rotation);
    // Takes `object` back: under the pool's node, inactive, ready for the next spawn.
    void recycle(int index, GameObject& object);
    int made(int index) const;
    int inUse(int index) const;

    static void bind(Binder<ObjectPool>& b);

private:
    struct Pool {
        std::vector<Ref<GameObject>> objects;
        size_t next = 0;  // the oldest when all are in use
    };
    Pool* pool(int index);
    std::vector<Pool> pools_;
};

}  // namespace sf
