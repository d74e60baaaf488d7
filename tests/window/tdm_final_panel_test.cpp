// The final panel of a team match as the game ships it, for a victory, a defeat and a draw, in the
// real window on a 16:9 desktop, a 4:3 one and a 21:9 phone; the screenshots are kept under
// build/screenshots for a person to look at. Its parts lie inside it and none is drawn on another.
#include <gtest/gtest.h>

#include "engine/store.h"
#include "game/play/game_manager.h"
#include "render/font_atlas.h"
#include "render/ui_layout.h"
#include "window_fixture.h"

namespace sf {
namespace {

using test::FixtureGame;

struct Result {
    const char* name;
    int friendScore, enemyScore;
};
const Result kResults[] = {{"victory", 12, 7}, {"defeat", 3, 15}, {"draw", 0, 0}};
const Vec2 kSizes[] = {{1280, 720}, {1024, 768}, {2400, 1080}};

std::string sizeName(Vec2 s) { return std::to_string(int(s.x)) + "x" + std::to_string(int(s.y)); }

struct Rect {
    Vec2 lo, hi;
    bool overlaps(const Rect& o) const {
        // Touching edges are not an overlap.
        return lo.x < o.hi.x - 0.5f && o.lo.x < hi.x - 0.5f && lo.y < o.hi.y - 0.5f && o.lo.y < hi.y - 0.5f;
    }
    bool within(const Rect& o) const {
        return lo.x >= o.lo.x - 0.5f && lo.y >= o.lo.y - 0.5f && hi.x <= o.hi.x + 0.5f && hi.y <= o.hi.y + 0.5f;
    }
};

// What a part covers on screen: its rect, or for a text centred in its box the band its line is
// drawn in (the box's slack above and below is empty).
Rect rectOf(const UiNode& n) {
    const Vec2 a = n.toPixels({0, 0}), b = n.toPixels(n.size);
    Rect r{glm::min(a, b), glm::max(a, b)};
    const auto* text = n.object->getComponent<Text>();
    HAlign h;
    VAlign v;
    if (text) parseAlignment(text->alignment, h, v);
    if (text && v == VAlign::Middle) {
        const float middle = (r.lo.y + r.hi.y) / 2, half = std::min(text->fontSize * n.pixelScale, r.hi.y - r.lo.y) / 2;
        r.lo.y = middle - half;
        r.hi.y = middle + half;
    }
    return r;
}

class TdmFinalPanel : public test::WindowTest<> {
protected:
    // A match on the shipped content in GamePlay played to its end with the result's score.
    void endMatch(FixtureGame& g, const Result& r) {
        ASSERT_TRUE(g.errors.empty()) << g.errors.front();
        g.game->store().setInt("ModeSelection", 2);
        ASSERT_TRUE(g.game->launch("GamePlay"));
        g.frames(2);
        game::GameManager& gm = *game::GameManager::instance;
        g.engine().runInFrame([&] {
            for (int i = 0; i < r.friendScore; ++i) gm.TDMEnemyDeath();
            for (int i = 0; i < r.enemyScore; ++i) gm.TDMFriendDeath();
            gm.TimeOver();
        });
        g.frames(100);  // past the 1.5 s before the panel
        ASSERT_TRUE(g.find("/Canvas/TDMPanel")->activeInHierarchy());
    }
};

TEST_F(TdmFinalPanel, EachResultAtEachSizeFitsItsPanel) {
    for (const Result& r : kResults) {
        for (const Vec2 s : kSizes) {
            const std::string name = std::string("tdm_final_") + r.name + "_" + sizeName(s);
            SCOPED_TRACE(name);
            FixtureGame g("", false, {});
            endMatch(g, r);
            if (HasFatalFailure()) return;

            GameObject* panel = g.find("/Canvas/TDMPanel");
            std::vector<std::pair<std::string, Rect>> parts;
            Rect box{};
            for (const UiNode& n : layoutUi(g.engine().scene(), s)) {
                if (n.object == panel) box = rectOf(n);
                if (n.object->parent() == panel) parts.emplace_back(n.object->name(), rectOf(n));
            }
            EXPECT_TRUE(box.within({{0, 0}, s})) << "the panel leaves the screen";
            ASSERT_GE(parts.size(), 8u);
            for (size_t i = 0; i < parts.size(); ++i) {
                EXPECT_TRUE(parts[i].second.within(box)) << parts[i].first << " leaves the panel";
                for (size_t j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(parts[i].second.overlaps(parts[j].second)) << parts[i].first << " covers " << parts[j].first;
            }

            test::shootWindow(*g.game, int(s.x), int(s.y), name);
        }
    }
}

}  // namespace
}  // namespace sf
