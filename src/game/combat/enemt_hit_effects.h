#pragma once
// The death feedback of a tactical fighter, run once by its health at the death: the floating
// number, the replacement model, the kill report, the remains and a spark. Also holds the
// over-head bar that each hit shows.
#include <vector>

#include "game/platform/engine.h"
#include "game/platform/tactical.h"
#include "game/platform/ui.h"

namespace game {

class EnemtHitEffects : public Behaviour {
public:
    Ref<TacticalHealth> HScript;
    const Template* circleEffect = nullptr;
    const Template* coinEffect = nullptr;
    Ref<GameObject> coinpos;
    Ref<GameObject> healthbar;
    Ref<Image> slider;
    const Template* skullObj = nullptr;
    Ref<GameObject> skullPos;
    std::vector<const Template*> floatingtext;
    std::vector<const Template*> replacements;
    int rand = 0;
    Ref<GameObject> Instantiatepos;
    const Template* deadReplacement = nullptr;
    std::vector<const Template*> _sparkeffect;

    void awake() override;

    void FloatTheText();
    void ObjectReplacement();
    void spawnneEnemy();
    void DeadReplacement();
    void WelldoneEffect();

    static void bind(Binder<EnemtHitEffects>& b);
};

}  // namespace game
