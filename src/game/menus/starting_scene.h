#pragma once
// The first start-up scene: asks once whether anonymous play statistics may be kept on this
// device, then loads the next start-up scene. Yes is remembered (and the statistics go to the
// analytics file from then on); No keeps them in memory for this run and asks again next launch.
#include "game/platform/engine.h"

namespace game {

class StartingScene : public Behaviour {
public:
    Ref<GameObject> dialogue;
    int nextSceneIndex = 0;

    void start() override;
    void Yes();
    void No();

    static void bind(Binder<StartingScene>& b);
};

}  // namespace game
