#pragma once
// A team-deathmatch bot: its team, its patrol route, the dead body it leaves and where it comes
// back after each death.
#include "game/platform/engine.h"

namespace game {

class MultiplayerCustom : public Behaviour {
public:
    bool IsFriend = false;
    int IDNumber = 0;
    Ref<GameObject> WayPointManager;
    const Template* ReageDoll = nullptr;
    Ref<GameObject> StartingPos;

    void awake() override;
    void start() override;

    // A copy of the dead body where the bot stands now.
    void InstatiateDeadBody();
    // Back at the respawn point.
    void RepositionEnemy();

    static void bind(Binder<MultiplayerCustom>& b);
};

}  // namespace game
