/*
 * Finds the node that carries a decal and, when the mark is finished with, moves that node back
 * under the pool and switches it off.
 */
#include "kits/fps/bullet_mark.h"

#include "kits/fps/object_pool.h"

namespace sf {

void BulletMark::awake() {
    if (!holder) holder = gameObject().parent() ? gameObject().parent() : &gameObject();
}

GameObject& BulletMark::holderNode() const {
    if (holder) return *holder;
    return gameObject().parent() ? *gameObject().parent() : gameObject();
}

void BulletMark::returnToPool() {
    GameObject& h = holderNode();
    // Without a main pool the holder keeps its parent and is only deactivated.
    if (ObjectPool* pool = ObjectPool::main(); pool && h.parent() != &pool->gameObject())
        h.setParent(&pool->gameObject());
    h.setActive(false);
    gameObject().setActive(false);
}

void BulletMark::bind(Binder<BulletMark>& b) {
    b.field("holder", &BulletMark::holder);
    b.method("returnToPool", &BulletMark::returnToPool);
}

}  // namespace sf
