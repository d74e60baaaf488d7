// The main menu's screens in a real window at a desktop's 1280x720 and a phone's 2400x1080: each
// screen is shown as a player reaches it and kept under build/screenshots for a person to look at.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include "game/menus/mianmenu_uimanager.h"
#include "app/game_window.h"
#include "window_fixture.h"

namespace sf {
namespace {

using game::MianmenuUimanager;
using test::FixtureGame;

struct Screen {
    const char* name;
    void (MianmenuUimanager::*show)();
};

const Screen kScreens[] = {
    {"main", nullptr},
    {"shop", &MianmenuUimanager::Robot_Selection},
    {"modes", &MianmenuUimanager::Mode_Selection},
    {"levels", &MianmenuUimanager::ClassicMode},
    {"arenas", &MianmenuUimanager::MultiplayerMode},
};

// Pixels of the menu's gold (coins, tabs, bars) in a screenshot.
int goldPixels(const std::string& file, int& w, int& h) {
    int n = 0;
    uint8_t* px = stbi_load(file.c_str(), &w, &h, &n, 3);
    if (!px) return -1;
    int gold = 0;
    for (int i = 0; i < w * h; ++i) {
        const uint8_t* p = px + i * 3;
        gold += p[0] > 235 && p[1] > 200 && p[1] < 230 && p[2] < 80;
    }
    stbi_image_free(px);
    return gold;
}

using MainMenuScreens = test::WindowTest<::testing::TestWithParam<std::pair<int, int>>>;

TEST_P(MainMenuScreens, EachScreenDrawsWithItsGoldWhereItHasAny) {
    const auto [width, height] = GetParam();
    for (const Screen& s : kScreens) {
        FixtureGame g("", false, {});
        ASSERT_TRUE(g.errors.empty()) << g.errors.front();
        g.game->store().setInt("welcomepanel", 1);
        ASSERT_TRUE(g.game->launch("MainMenu"));
        WindowOptions o;
        o.width = width;
        o.height = height;
        o.frames = 30;
        o.screenshotFile = (test::screenshotDir() / ("menu-" + std::string(s.name) + "-" + std::to_string(width) +
                                                     "x" + std::to_string(height) + ".png"))
                               .string();
        o.beforeFrame = [&](int frame) {
            if (frame == 2 && s.show && MianmenuUimanager::instance) ((*MianmenuUimanager::instance).*s.show)();
        };
        std::filesystem::remove(o.screenshotFile);
        ASSERT_EQ(runWindowed(*g.game, o), 0) << s.name;
        int w = 0, h = 0;
        const int gold = goldPixels(o.screenshotFile, w, h);
        EXPECT_EQ(w, width) << s.name;
        EXPECT_EQ(h, height) << s.name;
        // The totals on the main menu, the coins in the shop, the chosen tab's mark on the levels.
        if (std::string(s.name) != "modes" && std::string(s.name) != "arenas") {
            EXPECT_GT(gold, 50) << s.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, MainMenuScreens,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2400, 1080}));

}  // namespace
}  // namespace sf
