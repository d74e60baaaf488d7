#pragma once
// The looping background scene behind the main menu: its objects and the player figure, a
// civilian for one stage, and three effects shown one after the other. Restarts from its first
// stage whenever its object is activated again.
#include <vector>

#include "game/platform/engine.h"

namespace game {

class LiveCutSceneController : public Behaviour {
public:
    std::vector<Ref<GameObject>> cutscene;
    std::vector<Ref<GameObject>> particles;
    std::vector<float> time;
    std::vector<float> particletime;
    Ref<GameObject> _player;
    Ref<GameObject> civilian;

    void onEnable() override;
    Routine waitforscene();
    Routine waitforparticles();

    static void bind(Binder<LiveCutSceneController>& b);
};

}  // namespace game
