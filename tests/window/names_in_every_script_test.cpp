// Players' names in five scripts, and a name far too long, drawn where the game shows them: the
// main menu's player card and statistics panel, and the HUD's kill feed. The screenshots are kept
// under build/screenshots for a person to look at; the test checks the text stayed in its boxes.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include "app/game_window.h"
#include "game/play/team_scoreboard.h"
#include "game/profile/game_mode.h"
#include "game/profile/saved_keys.h"
#include "render/ui_layout.h"
#include "window_fixture.h"

namespace sf {
namespace {

using test::FixtureGame;

// Cyrillic, Greek, Arabic (joined), Hebrew, CJK ideographs, Hangul, and Latin with Hebrew, digits
// and an emoji in one name (drawn right to left where it reads so; the emoji in the text's colour).
const char* const kNames[] = {"Дмитрий", "Ελένη", "سلام", "דנה", "王小明", "김민준", "Ana דנה 42 \xF0\x9F\x98\x80"};
constexpr size_t kNameCount = std::size(kNames);

class NamesInEveryScript : public test::WindowTest<> {
protected:
    // Runs 30 frames at 1280x720 and returns the screenshot's file.
    static std::string shoot(Game& game, const std::string& name, std::function<void(int)> beforeFrame) {
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.frames = 30;
        o.screenshotFile = (test::screenshotDir() / (name + ".png")).string();
        o.beforeFrame = std::move(beforeFrame);
        std::filesystem::remove(o.screenshotFile);
        EXPECT_EQ(runWindowed(game, o), 0);
        return o.screenshotFile;
    }
};

TEST_F(NamesInEveryScript, MainMenuCardAndStatisticsPanelShowThemInTheirBoxes) {
    // The first, a short name, shows what lies beside the boxes when nothing spills.
    std::vector<std::string> names = {"A"};
    names.insert(names.end(), std::begin(kNames), std::end(kNames));
    names.push_back(std::string(10000, 'W') + "\nsecond line");
    std::vector<uint8_t> baseline;
    for (size_t i = 0; i < names.size(); ++i) {
        FixtureGame g("", false, {});
        ASSERT_TRUE(g.errors.empty()) << g.errors.front();
        g.game->store().setInt("welcomepanel", 1);
        g.game->store().setString(game::savedKey::PlayerName, names[i]);
        ASSERT_TRUE(g.game->launch("MainMenu"));
        const char* const paths[] = {"/Canvas/MainMenu/PlayerCard/Name", "/Canvas/MainMenu/PlayerStats/NameField"};
        std::vector<std::pair<Vec2, Vec2>> boxes;  // corners in pixels, while the menu is up
        const std::string file = shoot(*g.game, "names-menu-" + std::to_string(i), [&](int frame) {
            if (frame == 2) {
                g.find("/Canvas/MainMenu/DailyPrize")->setActive(false);
                g.find("/Canvas/MainMenu/PlayerStats")->setActive(true);
            }
            if (frame != 30) return;
            for (const UiNode& u : layoutUi(g.engine().scene(), {1280, 720}))
                for (const char* path : paths)
                    if (u.object == g.find(path)) boxes.emplace_back(u.toPixels({0, 0}), u.toPixels(u.size));
        });
        ASSERT_EQ(boxes.size(), 2u);
        // Beside the boxes, on their rows, the same pixels as with the short name.
        int w = 0, h = 0, n = 0;
        uint8_t* px = stbi_load(file.c_str(), &w, &h, &n, 3);
        ASSERT_NE(px, nullptr);
        if (i == 0) baseline.assign(px, px + static_cast<size_t>(w) * h * 3);
        ASSERT_EQ(baseline.size(), static_cast<size_t>(w) * h * 3);
        for (const auto& [a, b] : boxes) {
            SCOPED_TRACE(names[i].substr(0, 20));
            int changed = 0;
            const int right = static_cast<int>(std::max(a.x, b.x)) + 2;
            for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y)); ++y)
                for (int x = right; x < std::min(w, right + 200); ++x)
                    for (int c = 0; c < 3; ++c) {
                        const size_t at = (static_cast<size_t>(y) * w + x) * 3 + c;
                        changed += std::abs(px[at] - baseline[at]) > 40;
                    }
            EXPECT_EQ(changed, 0) << "no letters past the box";
        }
        stbi_image_free(px);
    }
}

TEST_F(NamesInEveryScript, KillFeedOnTheHudShowsThem) {
    FixtureGame g("", false, {});
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    g.game->store().setInt(game::savedKey::ModeSelection, static_cast<int>(game::GameMode::TeamDeathmatch));
    ASSERT_TRUE(g.game->launch("GamePlay"));
    size_t shown = 0;
    shoot(*g.game, "names-hud", [&](int frame) {
        auto& board = game::TeamScoreboard::instance;
        if (frame < 3 || !board) return;
        shown = 0;
        // Fewer lines than names: each line names two, so that every name shows.
        const size_t lines = std::min(board->feedLines.size(), kNameCount);
        for (size_t i = 0; i < lines; ++i) {
            if (!board->feedLines[i]) continue;
            board->feedLines[i]->text = std::string(kNames[i]) + " > " + kNames[(i + lines) % kNameCount];
            board->feedLines[i]->gameObject().setActive(true);
            ++shown;
        }
    });
    EXPECT_GE(shown, 3u) << "the feed has lines for the names";
}

}  // namespace
}  // namespace sf
