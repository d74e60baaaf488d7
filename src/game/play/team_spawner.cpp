/*
 * Builds both teams of bots as soon as the object wakes: awake() calls spawnTeam() for the friends
 * and then the foes, passing one id counter by reference. Each bot appears at a child of its
 * team's container and is handed that child as its starting place.
 */
#include "game/play/team_spawner.h"

#include "game/play/multiplayer_custom.h"

namespace game {

void TeamSpawner::awake() {
    int id = 0;
    spawnTeam(friendBot, friendPoints, friendCount, "Friend Bot ", id);
    spawnTeam(foeBot, foePoints, foeCount, "Foe Bot ", id);
}

void TeamSpawner::spawnTeam(const Template* bot, const Ref<GameObject>& points, int count, const std::string& name,
                            int& id) {
    const int available = points ? points->childCount() : 0;
    // All or nothing: a team short of points gets no bots and a log line, while the other team is
    // still tried.
    if (!bot || available < count) {
        log().write("TeamSpawner: " + name + "team needs a template and " + std::to_string(count) +
                    " respawn points, has " + std::to_string(available));
        return;
    }
    for (int i = 0; i < count; ++i) {
        GameObject* at = points->child(i);
        GameObject& o = engine().instantiate(*bot, at->transform().position(), at->transform().rotation());
        o.setName(name + std::to_string(i + 1));
        if (auto* m = o.getComponent<MultiplayerCustom>()) {
            m->StartingPos = at;
            // Numbers run on across teams: with the default 4 friends and 5 foes, friends get 1 to
            // 4 and foes 5 to 9.
            m->IDNumber = ++id;
        }
    }
}

void TeamSpawner::bind(Binder<TeamSpawner>& b) {
    using S = TeamSpawner;
    b.field("friendBot", &S::friendBot).required = true;
    b.field("foeBot", &S::foeBot).required = true;
    b.field("friendPoints", &S::friendPoints).required = true;
    b.field("foePoints", &S::foePoints).required = true;
    b.field("friendCount", &S::friendCount);
    b.field("foeCount", &S::foeCount);
}

}  // namespace game
