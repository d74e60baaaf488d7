#pragma once
// A bullet-mark decal. It sits on a holder node that the impact effects take from the object pool
// and attach to what was shot, so the mark moves with it.
#include "engine/behaviour.h"

namespace sf {

class BulletMark : public Behaviour {
public:
    // The pooled node that carries the decal; default: the decal's parent, else the decal itself.
    Ref<GameObject> holder;

    void awake() override;
    GameObject& holderNode() const;
    // Off the object it marked: the holder back under the pool's node, holder and decal inactive.
    void returnToPool();

    static void bind(Binder<BulletMark>& b);
};

}  // namespace sf
