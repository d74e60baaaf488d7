#pragma once
// The final panel of a team deathmatch: both scores and victory, defeat or a draw.
#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

class TDMFinalScore : public Behaviour {
public:
    Ref<GameObject> victory, Loser, Draw;
    Ref<Text> friendscore, enemyscore;
    int enemykilled = 0;
    int friendkilled = 0;

    void onEnable() override { ShowResult(); }
    void ShowResult();

    static void bind(Binder<TDMFinalScore>& b);
};

}  // namespace game
