/*
 * Keeps a record for each fighter found at the start of the match, and draws from these a kill
 * feed and, while the scoreboard key is held, two sorted team lists. The team rules report deaths
 * through recordKill, which changes the counts and adds a feed line; update opens the panel and
 * takes old lines down. Feed lines and their times sit in two lists with matching indexes, sized
 * in start, so start has to run before either is used.
 */
#include "game/play/team_scoreboard.h"

#include <algorithm>
#include <array>

#include "game/platform/fps.h"
#include "game/platform/render.h"
#include "game/play/game_manager.h"
#include "game/play/multiplayer_custom.h"

namespace game {

namespace {
constexpr std::array kOnsets{"Ka", "Ro", "Ve", "Mi", "Zu", "Ta", "Bo", "Ny", "Lo", "Dra", "Fe", "Sa", "Gri", "Ju"};
constexpr std::array kCodas{"x", "n", "k", "ra", "to", "lo", "ss", "ve", "mo", "d"};

}  // namespace

std::string TeamScoreboard::botName(int n) {
    // Walks both tables with steps coprime to their sizes, so a match's names do not repeat.
    const size_t i = static_cast<size_t>(std::max(n, 0));
    // Number 0 takes entries 3 and 1, "Min"; number 1 takes 8 and 4, "Loto". With 14 and 10
    // entries the pairs come round again after 70 bots. A negative number counts as 0.
    return std::string(kOnsets[(i * 5 + 3) % kOnsets.size()]) + kCodas[(i * 3 + 1) % kCodas.size()];
}

void TeamScoreboard::awake() { instance = this; }

void TeamScoreboard::start() {
    members_.clear();
    if (GameManager* gm = GameManager::instance.get(); gm && gm->Player)
        members_.push_back({gm->Player, playerName, true, true, 0, 0});
    int n = 0;
    // Bots that appear later get no record, and recordKill skips their deaths.
    for (Component* c : engine().liveComponents(sf::registry().of<MultiplayerCustom>())) {
        auto* bot = static_cast<MultiplayerCustom*>(c);
        members_.push_back({&bot->gameObject(), botName(n++), bot->IsFriend, false, 0, 0});
        // The name over a bot's head is the one its kills are reported under.
        if (auto* tag = bot->getComponent<NameTag>()) tag->text = members_.back().name;
    }
    // A time of -1 marks a line that is not being timed, so update leaves it alone.
    feedShownAt_.assign(feedLines.size(), -1);
    for (auto& line : feedLines)
        if (line) line->gameObject().setActive(false);
    if (panel) panel->setActive(false);
}

void TeamScoreboard::update() {
    const bool open = sf::input().isHeld(sf::Action::Scoreboard);
    if (panel && panel->activeSelf() != open) panel->setActive(open);
    if (open) showRows();
    // Unscaled time lets the feed lines expire even while the game is paused.
    const double now = time().unscaledTime;
    for (size_t i = 0; i < feedLines.size(); ++i)
        if (feedLines[i] && feedShownAt_[i] >= 0 && now - feedShownAt_[i] > feedSeconds) {
            feedLines[i]->gameObject().setActive(false);
            feedShownAt_[i] = -1;
        }
}

TeamScoreboard::Member* TeamScoreboard::find(const GameObject* o) {
    if (!o) return nullptr;
    // A hit may name a child object such as a body part, so the search climbs to the root first.
    // Fighters must therefore be root objects themselves, or they would not be found.
    GameObject& root = sf::rootOf(const_cast<GameObject&>(*o));
    for (Member& m : members_)
        if (m.who.get() == &root) return &m;
    return nullptr;
}

const TeamScoreboard::Member* TeamScoreboard::memberOf(const GameObject& o) const {
    // The cast only lets both lookups share one search; find changes nothing.
    return const_cast<TeamScoreboard*>(this)->find(&o);
}

void TeamScoreboard::recordKill(GameObject* killer, GameObject& victim) {
    Member* dead = find(&victim);
    if (!dead) return;
    ++dead->deaths;
    Member* by = find(killer);
    // A kill is credited only to a listed fighter of the other team. An unknown killer, a team
    // mate or the victim itself leaves just the death and a "died" line.
    if (by && by != dead && by->friendTeam != dead->friendTeam) {
        ++by->kills;
        pushFeed(by->name + " killed " + dead->name);
    } else {
        pushFeed(dead->name + " died");
    }
    if (panel && panel->activeSelf()) showRows();
}

void TeamScoreboard::pushFeed(const std::string& line) {
    if (feedLines.empty()) return;
    for (size_t i = feedLines.size() - 1; i > 0; --i) {
        if (feedLines[i] && feedLines[i - 1]) {
            feedLines[i]->text = feedLines[i - 1]->text;
            feedLines[i]->gameObject().setActive(feedLines[i - 1]->gameObject().activeSelf());
        }
        // The time moves with the text, so a line pushed down still expires feedSeconds after it
        // first appeared.
        feedShownAt_[i] = feedShownAt_[i - 1];
    }
    if (feedLines[0]) {
        feedLines[0]->text = line;
        feedLines[0]->gameObject().setActive(true);
    }
    feedShownAt_[0] = time().unscaledTime;
}

void TeamScoreboard::showRows() {
    // Each team by kills, the most first.
    auto fill = [this](std::vector<Ref<Text>>& rows, bool friendTeam) {
        std::vector<const Member*> team;
        for (const Member& m : members_)
            if (m.friendTeam == friendTeam) team.push_back(&m);
        // The stable sort keeps the order of start among equal kills, so the player, added first,
        // leads a tie.
        std::stable_sort(team.begin(), team.end(), [](const Member* a, const Member* b) { return a->kills > b->kills; });
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i]) continue;
            // Six rows for a team of four leave rows 4 and 5 blank; members beyond the last row
            // are not shown.
            if (i >= team.size()) {
                rows[i]->text.clear();
                continue;
            }
            const Member& m = *team[i];
            rows[i]->text = (m.isPlayer ? "> " : "  ") + m.name + "   " + std::to_string(m.kills) + " / " +
                            std::to_string(m.deaths);
            rows[i]->color = m.isPlayer ? Color{1, 0.85f, 0.2f, 1} : Color{1, 1, 1, 1};
        }
    };
    fill(friendRows, true);
    fill(enemyRows, false);
}

void TeamScoreboard::bind(Binder<TeamScoreboard>& b) {
    using S = TeamScoreboard;
    b.field("panel", &S::panel).required = true;
    b.field("friendRows", &S::friendRows);
    b.field("enemyRows", &S::enemyRows);
    b.field("feedLines", &S::feedLines);
    b.field("feedSeconds", &S::feedSeconds);
    b.field("playerName", &S::playerName);
}

}  // namespace game
