// The touch layout editor in a real window: real SDL finger events drag a control, Done keeps it
// in the saved state, and screenshots of the editor at a desktop, a 4:3 and a phone's size.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/game_window.h"
#include "engine/log.h"
#include "game/menus/touch_layout_panel.h"
#include "render/control_settings.h"
#include "window_fixture.h"

namespace sf {
namespace {

using test::FixtureGame;

// Queues a touch event for the window's loop to pick up. SDL finger positions are fractions of the
// window, so pixels are divided by `screen`, which must match the size the window runs at: {700,
// 450} on 1280x720 is sent as about (0.547, 0.625).
void finger(Uint32 type, SDL_FingerID id, Vec2 pixels, Vec2 screen) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = pixels.x / screen.x;
    e.tfinger.y = pixels.y / screen.y;
    SDL_PushEvent(&e);
}

class TouchLayoutEditorWindow : public test::WindowTest<> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A skip in the base SetUp only returns from that call, so it has to be checked here
        // before a game is built.
        if (IsSkipped()) return;
        startMainMenu();
    }
    // The shipped main menu on a fresh profile (a window run shuts its game down: one per run).
    void startMainMenu() {
        // The old game is destroyed before its successor is built; assigning alone would have both
        // alive at once.
        g.reset();
        g = std::make_unique<FixtureGame>("", false, std::vector<std::filesystem::path>{});
        ASSERT_TRUE(g->errors.empty()) << g->errors.front();
        ASSERT_TRUE(g->game->launch("MainMenu"));
        panel = g->get<game::TouchLayoutPanel>("/Canvas/Settings");
        ASSERT_NE(panel, nullptr);
    }
    // The control settings are shared by the whole process, so a dragged layout would otherwise
    // reach the next test.
    void TearDown() override { controlSettings() = ControlSettings{}; }

    // Runs the current game for `frames` frames, with `each` given the frame number before each
    // one. A nonzero result also reports the log's lines as failures.
    int run(int width, int height, int frames, std::function<void(int)> each, const std::string& shot = "") {
        WindowOptions o;
        o.width = width;
        o.height = height;
        o.frames = frames;
        o.beforeFrame = std::move(each);
        if (!shot.empty()) o.screenshotFile = (test::screenshotDir() / shot).string();
        const int rc = runWindowed(*g->game, o);
        if (rc != 0)
            for (const std::string& l : log().lines()) ADD_FAILURE() << l;
        return rc;
    }

    std::unique_ptr<FixtureGame> g;
    // Points into the game `g` owns; null tells the screenshot loop that a new game is needed.
    game::TouchLayoutPanel* panel = nullptr;
};

TEST_F(TouchLayoutEditorWindow, AFingerDragsAControlAndDoneKeepsIt) {
    const Vec2 screen{1280, 720};
    const size_t fire = TouchLayout::find("fire");
    // A fresh profile has the default layout, so a default one tells where the button is drawn.
    const Vec2 from = TouchLayout{}.place(fire, screen).centre, to{700, 450};
    bool selected = false;
    run(1280, 720, 40, [&](int frame) {
        switch (frame) {
            case 5: g->engine().runInFrame([&] { panel->Open(); }); break;
            // The finger lands on the exact centre, so there is no grab offset and the control's
            // centre should end at `to`.
            case 10: finger(SDL_FINGERDOWN, 3, from, screen); break;
            case 11: finger(SDL_FINGERMOTION, 3, (from + to) * 0.5f, screen); break;
            case 12: finger(SDL_FINGERMOTION, 3, to, screen); break;
            case 13: finger(SDL_FINGERUP, 3, to, screen); break;
            case 20:
                // Read while the editor is still open, before Done closes it.
                selected = controlSettings().selectedTouchControl == fire;
                g->engine().runInFrame([&] { panel->Done(); });
                break;
        }
    });
    EXPECT_TRUE(selected) << "the dragged control is the selected one";
    EXPECT_FALSE(controlSettings().editingTouchLayout);
    EXPECT_NEAR(glm::length(controlSettings().touchLayout.place(fire, screen).centre - to), 0, 1.5f);
    // Kept: what the saved state holds puts it where it was dropped.
    const TouchLayout kept = TouchLayout::fromJson(g->game->store().getString("TouchLayout"));
    EXPECT_NEAR(glm::length(kept.place(fire, screen).centre - to), 0, 1.5f);
    EXPECT_EQ(TouchLayout::fromJson(g->game->store().getString("TouchLayout")).place(TouchLayout::kStick, screen).centre,
              TouchLayout{}.place(TouchLayout::kStick, screen).centre)
        << "nothing else moved";
}

TEST_F(TouchLayoutEditorWindow, ScreenshotsAtThreeAspects) {
    const struct {
        int w, h;
    } sizes[] = {{1280, 720}, {1024, 768}, {2400, 1080}};
    for (const auto& s : sizes) {
        // The first size uses the game from SetUp; later ones need a new one.
        if (!panel) startMainMenu();
        const std::string name = "touch_layout_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png";
        ASSERT_EQ(run(s.w, s.h, 12, [&](int frame) {
                      if (frame == 2) g->engine().runInFrame([&] { panel->Open(); });
                  }, name),
                  0);
        EXPECT_TRUE(std::filesystem::exists(test::screenshotDir() / name));
        panel = nullptr;
    }
}

}  // namespace
}  // namespace sf
