// The rewards as a player sees them in the real window: the win screen with an offer, the daily
// prize panel and the sponsor panel, kept under build/screenshots for a person to look at.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include "app/game_window.h"
#include "engine/log.h"
#include "engine/store.h"
#include "window_fixture.h"

namespace sf {
namespace {

using test::FixtureGame;
namespace fs = std::filesystem;

class RewardScreens : public test::WindowTest<> {
protected:
    // The game's own content, launched in `scene` (after the test wrote any saved state).
    void launch(FixtureGame& g, const std::string& scene) {
        ASSERT_TRUE(g.errors.empty()) << g.errors.front();
        ASSERT_TRUE(g.game->launch(scene));
    }
    void call(FixtureGame& g, const std::string& type, const std::string& method) {
        const TypeInfo* t = registry().find(type);
        ASSERT_TRUE(t && !t->live.empty()) << type;
        g.engine().runInFrame([&] { t->method(method)->call(*t->live.front(), {}); });
    }
    // Runs the window (which ends the game) and counts the screenshot's pixels within `tol` of the colour.
    int shoot(FixtureGame& g, const std::string& name, int frames, glm::ivec3 rgb, int tol = 12) {
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.frames = frames;
        o.screenshotFile = (test::screenshotDir() / (name + ".png")).string();
        fs::remove(o.screenshotFile);
        EXPECT_EQ(runWindowed(*g.game, o), 0);
        int w = 0, h = 0, n = 0;
        uint8_t* px = stbi_load(o.screenshotFile.c_str(), &w, &h, &n, 4);
        if (!px) return ADD_FAILURE() << "no screenshot " << o.screenshotFile, 0;
        int count = 0;
        for (int i = 0; i < w * h; ++i) {
            const glm::ivec3 d = glm::abs(glm::ivec3(px[i * 4], px[i * 4 + 1], px[i * 4 + 2]) - rgb);
            count += d.x <= tol && d.y <= tol && d.z <= tol;
        }
        stbi_image_free(px);
        return count;
    }
};

const glm::ivec3 kGold{255, 217, 51};

TEST_F(RewardScreens, WinScreenWithTheGrenadeOffer) {
    FixtureGame g("", false, {});
    g.game->store().setInt("CurrentLevel", 1);
    launch(g, "GamePlay");
    call(g, "GameManager", "WinLevelDialogue");
    g.frames(1);
    EXPECT_TRUE(g.find("/Canvas/SpecialReward/GrenadeOffer")->activeInHierarchy());
    EXPECT_GT(shoot(g, "rewards_win_offer", 10, kGold), 800) << "the offer's gold title";
}

TEST_F(RewardScreens, DailyPrizePanelOnTheMainMenu) {
    FixtureGame g("", false, {});
    g.game->store().setInt("welcomepanel", 1);  // the welcome panel, shown once, would cover it
    launch(g, "MainMenu");
    EXPECT_GT(shoot(g, "rewards_daily_prize", 10, {217, 115, 26}), 5000) << "today's slot in its colour";
}

TEST_F(RewardScreens, SponsorPanelCountingDown) {
    FixtureGame g("", false, {});
    launch(g, "GamePlay");
    call(g, "GameManager", "WinLevelDialogue");
    g.frames(2);
    call(g, "SponsorPanel", "Play");
    EXPECT_TRUE(g.find("/Canvas/Sponsor/Panel")->activeInHierarchy());
    EXPECT_GT(shoot(g, "rewards_sponsor", 30, kGold), 2000) << "the sponsor's gold header";
}

}  // namespace
}  // namespace sf
