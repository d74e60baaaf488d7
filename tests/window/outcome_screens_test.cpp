// The play screen, the win dialog and the loss dialog of the shipped game in the real window, from a
// 4:3 desktop to a 4K one, one after another in one process as a player meets them; the screenshots
// are kept under build/screenshots for a person to look at.
#include <gtest/gtest.h>

#include "engine/store.h"
#include "window_fixture.h"

namespace sf {
namespace {

using test::FixtureGame;
namespace fs = std::filesystem;

struct Size {
    int w, h;
};
const Size kSizes[] = {{800, 600}, {1280, 720}, {2400, 1080}, {3840, 2160}};

class OutcomeScreens : public test::WindowTest<> {
protected:
    // A fresh game on the shipped content in the play scene of game `mode`, with `method` of the
    // component `type` run (none: plain play), shot after a few frames at `size`.
    void shoot(const std::string& name, const std::string& method, Size size, int mode = 0,
               const std::string& type = "GameManager") {
        FixtureGame g("", false, {});
        ASSERT_TRUE(g.errors.empty()) << g.errors.front();
        g.game->store().setInt("CurrentLevel", 1);
        g.game->store().setInt("ModeSelection", mode);
        for (int gun = 1; gun <= 9; gun += 2) g.game->store().setInt("g" + std::to_string(gun), 1);
        ASSERT_TRUE(g.game->launch("GamePlay"));
        g.frames(2);
        if (!method.empty()) {
            const TypeInfo* t = registry().find(type);
            ASSERT_TRUE(t && !t->live.empty()) << type;
            g.engine().runInFrame([&] { t->method(method)->call(*t->live.front(), {}); });
        }
        test::shootWindow(*g.game, size.w, size.h, name);
    }
};

TEST_F(OutcomeScreens, PlayWinAndLossAtEverySizeInOneProcess) {
    for (const Size s : kSizes) {
        const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(at);
        shoot("outcome_play_" + at, "", s);
        shoot("outcome_win_" + at, "WinLevelDialogue", s);
        shoot("outcome_loss_" + at, "LoseLevel", s);
    }
}

// A fresh game for each screen built while the last one is still open (as `game = make_unique<...>`
// does) is refused by name, and the open one plays on: its engine is not pulled from under it.
TEST(OneGameAtATime, ASecondGameWhileOneIsOpenIsRefusedAndTheFirstPlaysOn) {
    auto first = std::make_unique<FixtureGame>("Play");
    ASSERT_TRUE(first->errors.empty());
    {
        FixtureGame second("Play");
        ASSERT_EQ(second.errors.size(), 1u);
        EXPECT_NE(second.errors[0].find("a game is already open"), std::string::npos) << second.errors[0];
    }
    first->frames(3);
    EXPECT_NE(first->find("/Sky"), nullptr);
    first.reset();
    FixtureGame next("Play");
    EXPECT_TRUE(next.errors.empty()) << "closing the first frees the process for the next";
}

TEST_F(OutcomeScreens, ZombieModePlayAndTheGunPanel) {
    shoot("outcome_play_zombie", "", {1280, 720}, 1);
    shoot("outcome_gun_panel", "Gunselection", {1280, 720}, 0, "GamePlayGunSelection");
}

}  // namespace
}  // namespace sf

namespace sf {
namespace {

// A fighter's death breaks it into pieces that fly apart and up, then are gone.
TEST(DeathPieces, AFightersPartsAreThrownApartAndRemoved) {
    test::FixtureGame g{"GamePlay", true, {test::kSourceRoot / "content"}};
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    const Template* t = g.engine().content().findTemplate("robot_part");
    ASSERT_NE(t, nullptr);
    GameObject* parts = nullptr;
    g.engine().runInFrame([&] { parts = &g.engine().instantiate(*t, Vec3(0, 0.2f, 0), Quat(1, 0, 0, 0)); });
    ASSERT_GE(parts->children().size(), 4u);
    std::vector<Vec3> start;
    for (const auto& p : parts->children()) start.push_back(p->transform().position());
    Ref<GameObject> alive(parts);
    g.frames(12);
    ASSERT_TRUE(alive);
    float spread = 0;
    for (size_t i = 0; i < start.size(); ++i) {
        const Vec3 d = alive->children()[i]->transform().position() - start[i];
        spread = std::max(spread, glm::length(Vec2(d.x, d.z)));
    }
    EXPECT_GT(spread, 0.3f) << "the pieces leave where the body stood";
    g.frames(200);
    EXPECT_FALSE(alive) << "gone a few seconds later";
}

}  // namespace
}  // namespace sf
