#pragma once
// The bar image of an FPS-kit fighter (three levels below its root): full again at a respawn, and
// operations that scenes may bind to lower or remove it.
#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

class EnemyHealthManager : public Behaviour {
public:
    float HealthStep = 0;
    Ref<Image> FillBar;

    void awake() override;

    void RefillHealthBar();
    void ReduceEnemyHealthBar(float Damage);
    void RemoveEnemyBar();

    static void bind(Binder<EnemyHealthManager>& b);
};

}  // namespace game
