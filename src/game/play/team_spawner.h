#pragma once
// Brings both teams of a match into the scene when its object is first activated (the level play
// shows it in team deathmatch only): one bot per respawn point, each knowing its own point.
#include <string>

#include "game/platform/engine.h"

namespace game {

class TeamSpawner : public Behaviour {
public:
    const Template* friendBot = nullptr;
    const Template* foeBot = nullptr;
    // Containers whose children are the respawn points, one bot each.
    Ref<GameObject> friendPoints, foePoints;
    int friendCount = 4;
    int foeCount = 5;

    void awake() override;

    static void bind(Binder<TeamSpawner>& b);

private:
    void spawnTeam(const Template* bot, const Ref<GameObject>& points, int count, const std::string& name, int& id);
};

}  // namespace game
