#pragma once
// A body part of a tactical fighter: a collider whose hits reach the fighter's health multiplied
// by `damageMultiplier` (heads, tagged "HeadShot", hurt most). The first-person kit's weapons
// reach it through the shot-receiver interface.
#include "engine/behaviour.h"
#include "kits/fps/shot.h"

namespace sf {

class TacticalHealth;
struct TacticalHit;

class TacticalHitBox : public Component, public ShotReceiver {
public:
    float damageMultiplier = 1;
    Ref<TacticalHealth> health;  // empty: the health of the fighter it belongs to

    void awake() override;

    // A hit of `amount` before the multiplier.
    void hit(float amount, GameObject* attacker, Vec3 point, Vec3 direction);
    void ApplyDamage(float amount) { hit(amount, nullptr, transform().position(), Vec3(0)); }
    // A player's shot: its damage, multiplied here like any other.
    void receiveShot(const Shot& shot) override;
    TacticalHealth* owner() const;
    bool isHead() const;

    static void bind(Binder<TacticalHitBox>& b);
};

}  // namespace sf
