#pragma once
// What players of a team match expect beyond the score: a short-lived kill feed ("A killed B") in
// a top corner, and a scoreboard held open (Tab, the touch button, the controller's Back) with each
// team's members, their kills and deaths, the player's row marked. Bots carry short generated names.
#include <string>
#include <vector>

#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

class TeamScoreboard : public Behaviour {
public:
    static inline Ref<TeamScoreboard> instance;

    Ref<GameObject> panel;
    std::vector<Ref<Text>> friendRows, enemyRows;
    // Newest first.
    std::vector<Ref<Text>> feedLines;
    float feedSeconds = 4;
    std::string playerName = "YOU";

    struct Member {
        Ref<GameObject> who;
        std::string name;
        bool friendTeam = false;
        bool isPlayer = false;
        int kills = 0;
        int deaths = 0;
    };

    void awake() override;
    void start() override;
    void update() override;

    // `victim` died by `killer`'s hand (nobody's: a blast, a fall).
    void recordKill(GameObject* killer, GameObject& victim);
    const std::vector<Member>& members() const { return members_; }
    const Member* memberOf(const GameObject& o) const;
    // A short name for bot `n` of a match, the same for the same n.
    static std::string botName(int n);

    static void bind(Binder<TeamScoreboard>& b);

private:
    Member* find(const GameObject* o);
    void showRows();
    void pushFeed(const std::string& line);

    std::vector<Member> members_;
    std::vector<double> feedShownAt_;
};

}  // namespace game
