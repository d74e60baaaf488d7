// A person's view: the real window (under Xvfb with Mesa's software OpenGL when there is no
// display) renders the fixture's play scene and dialog; the screenshots are checked for what must
// be there and kept under build/screenshots for a person to look at.
#include <chrono>
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb/stb_image.h>

#include "app/game_window.h"
#include "engine/input.h"
#include "engine/log.h"
#include "render/screen.h"
#include "render/ui_layout.h"
#include "window_fixture.h"

namespace sf {
namespace {

using test::FixtureGame;
namespace fs = std::filesystem;

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    glm::ivec3 at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * w + x) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    // How many pixels of the box are within `tol` of `rgb` on every channel.
    int count(int x0, int y0, int x1, int y1, glm::ivec3 rgb, int tol) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const glm::ivec3 d = glm::abs(at(x, y) - rgb);
                n += d.x <= tol && d.y <= tol && d.z <= tol;
            }
        return n;
    }
};

Picture load(const fs::path& file) {
    Picture p;
    int n = 0;
    uint8_t* data = stbi_load(file.c_str(), &p.w, &p.h, &n, 4);
    if (!data) return p;
    p.px.assign(data, data + static_cast<size_t>(p.w) * p.h * 4);
    stbi_image_free(data);
    return p;
}

glm::ivec3 rgb8(float r, float g, float b) {
    return {static_cast<int>(std::lround(r * 255)), static_cast<int>(std::lround(g * 255)),
            static_cast<int>(std::lround(b * 255))};
}
// What blending `top` at `alpha` over `below` gives.
glm::ivec3 over(glm::vec3 top, float alpha, glm::vec3 below) {
    const glm::vec3 c = top * alpha + below * (1 - alpha);
    return rgb8(c.x, c.y, c.z);
}

#define EXPECT_PIXEL(pic, px_, py_, want, tol)                                                   \
    do {                                                                                            \
        const glm::ivec3 got_ = (pic).at(px_, py_), d_ = glm::abs(got_ - (want));                     \
        EXPECT_TRUE(d_.x <= (tol) && d_.y <= (tol) && d_.z <= (tol))                                 \
            << "pixel (" << (px_) << ", " << (py_) << ") is " << got_.x << "," << got_.y << ","       \
            << got_.z << ", expected " << (want).x << "," << (want).y << "," << (want).z;              \
    } while (0)

class RealWindow : public test::WindowTest<> {
protected:
    // Runs the window for `frames` at 1280x720 and returns the screenshot of the last one.
    Picture run(FixtureGame& g, const std::string& name, int frames, std::function<void(int)> beforeFrame = {}) {
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.frames = frames;
        o.screenshotFile = (test::screenshotDir() / (name + ".png")).string();
        o.beforeFrame = std::move(beforeFrame);
        fs::remove(o.screenshotFile);
        const int rc = runWindowed(*g.game, o);
        if (rc != 0) {
            std::string why;
            for (const std::string& l : log().lines()) why += l + "\n";
            ADD_FAILURE() << "the window run failed (" << rc << ")\n" << why;
        }
        Picture p = load(o.screenshotFile);
        EXPECT_EQ(p.w, 1280);
        EXPECT_EQ(p.h, 720);
        return p;
    }
};

TEST_F(RealWindow, PlaySceneShowsSkyWorldCrosshairCoinsAndHealth) {
    FixtureGame g("Play", false);
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    const Picture p = run(g, "play", 20);
    if (p.px.empty()) return;
    const glm::vec3 sky{0.30f, 0.55f, 0.85f};

    // The sky's colour in the top corners, the world below the horizon.
    EXPECT_PIXEL(p, 2, 2, rgb8(sky.x, sky.y, sky.z), 3);
    EXPECT_PIXEL(p, 1277, 2, rgb8(sky.x, sky.y, sky.z), 3);
    EXPECT_LT(p.count(0, 600, 1280, 650, rgb8(sky.x, sky.y, sky.z), 12), 100) << "the ground covers the bottom";

    // The crosshair in its idle grey (#DDDDDDAB) over the sky at the very centre, 16 px wide.
    const glm::ivec3 grey = over(glm::vec3(0.8667f), 0.6706f, sky);
    EXPECT_PIXEL(p, 640, 360, grey, 3);
    EXPECT_PIXEL(p, 633, 353, grey, 3);
    EXPECT_PIXEL(p, 640, 345, rgb8(sky.x, sky.y, sky.z), 3);

    // "Coins: 1250" in bold yellow at the top right: plenty of yellow there, none elsewhere up top.
    const glm::ivec3 yellow = rgb8(1, 0.85f, 0.1f);
    EXPECT_GT(p.count(973, 20, 1254, 74, yellow, 40), 300);
    EXPECT_EQ(p.count(20, 20, 600, 74, yellow, 40), 0);

    // The health bar is 60 % red from the left, its dark background after that.
    EXPECT_PIXEL(p, 127, 680, rgb8(0.85f, 0.1f, 0.1f), 3);
    EXPECT_PIXEL(p, 225, 680, rgb8(0.85f, 0.1f, 0.1f), 3);
    EXPECT_PIXEL(p, 293, 680, rgb8(0.1f, 0.1f, 0.1f), 3);
}

TEST_F(RealWindow, DialogTakesClicksTypingAndDrawsItsWidgets) {
    FixtureGame g("Dialog", false);
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    // Presses go in through SDL's own event queue, as the mouse and keyboard would send them.
    auto centreOf = [&](const std::string& path, Vec2 f = {0.5f, 0.5f}) {
        for (const UiNode& n : layoutUi(g.engine().scene(), screenSize()))
            if (n.object == g.find(path)) return n.toPixels(n.size * f);
        ADD_FAILURE() << "no node " << path;
        return Vec2{0};
    };
    auto mouse = [](Uint32 type, Vec2 p) {
        SDL_Event e{};
        if (type == SDL_MOUSEMOTION) {
            e.motion.type = type;
            e.motion.x = static_cast<int>(p.x);
            e.motion.y = static_cast<int>(p.y);
        } else {
            e.button.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(p.x);
            e.button.y = static_cast<int>(p.y);
        }
        SDL_PushEvent(&e);
    };
    auto click = [&](Vec2 p) {
        mouse(SDL_MOUSEBUTTONDOWN, p);
        mouse(SDL_MOUSEBUTTONUP, p);
    };
    bool resumed = false, behind = true, toggled = false;
    float volume = -1;
    std::string name;
    const int frames = 16;
    const Picture p = run(g, "dialog", frames, [&](int frame) {
        switch (frame) {
            case 3: click(centreOf("/Canvas/Dialog/ResumeButton")); break;
            case 4: click(centreOf("/Canvas/Dialog/MusicToggle")); break;
            case 5: mouse(SDL_MOUSEBUTTONDOWN, centreOf("/Canvas/Dialog/Volume", {0.2f, 0.5f})); break;
            case 6: mouse(SDL_MOUSEMOTION, centreOf("/Canvas/Dialog/Volume", {0.75f, 0.5f})); break;
            case 7: mouse(SDL_MOUSEBUTTONUP, centreOf("/Canvas/Dialog/Volume", {0.75f, 0.5f})); break;
            case 8: click(centreOf("/Canvas/Dialog/NameField")); break;
            case 10: {
                SDL_Event e{};
                e.text.type = SDL_TEXTINPUT;
                std::strcpy(e.text.text, "Ann");
                SDL_PushEvent(&e);
                break;
            }
            case frames: {
                resumed = g.find("/Canvas/Marks/Resumed")->activeSelf();
                behind = g.find("/Canvas/Marks/BehindClicked")->activeSelf();
                toggled = g.get<Toggle>("/Canvas/Dialog/MusicToggle")->isOn();
                volume = g.get<Slider>("/Canvas/Dialog/Volume")->value();
                name = g.get<InputField>("/Canvas/Dialog/NameField")->text();
                break;
            }
        }
    });
    EXPECT_TRUE(resumed);
    EXPECT_FALSE(behind) << "the button under the dialog got the click too";
    EXPECT_TRUE(toggled);
    EXPECT_NEAR(volume, 0.75f, 0.02f);
    EXPECT_EQ(name, "Ann");
    if (p.px.empty()) return;

    // The panel darkens the clear colour; the dialog box is drawn over it.
    EXPECT_PIXEL(p, 2, 2, over(glm::vec3(0), 0.6f, {0.05f, 0.05f, 0.1f}), 3);
    EXPECT_PIXEL(p, 640 - 280, 360 - 180, rgb8(0.2f, 0.22f, 0.28f), 3);
    // The radial timer (a quarter, clockwise from the top) at (-300, -230) from the centre, 80 px wide.
    const int tx = 640 - 200, ty = 360 + 153;
    EXPECT_PIXEL(p, tx + 20, ty - 20, rgb8(1, 0.55f, 0.1f), 3);
    EXPECT_PIXEL(p, tx - 20, ty + 20, rgb8(0.2f, 0.22f, 0.28f), 3);
    EXPECT_PIXEL(p, tx - 20, ty - 20, rgb8(0.2f, 0.22f, 0.28f), 3);
    // The picture's checker cells, red top left and blue top right.
    const int px = 640 + 200, py = 360 + 153;
    EXPECT_PIXEL(p, px - 25, py - 25, rgb8(230 / 255.f, 40 / 255.f, 40 / 255.f), 6);
    EXPECT_PIXEL(p, px + 25, py - 25, rgb8(40 / 255.f, 80 / 255.f, 230 / 255.f), 6);
    // The toggle, now on, shows its mark; the typed name is drawn dark on the white field.
    EXPECT_PIXEL(p, 640 - 220, 360, rgb8(0.15f, 0.8f, 0.3f), 3);
    EXPECT_GT(p.count(640 - 160, 360 + 60, 640 + 160, 360 + 100, rgb8(0.1f, 0.1f, 0.1f), 60), 40);
}

}  // namespace
}  // namespace sf

namespace sf {
namespace {

using test::FixtureGame;
namespace fs = std::filesystem;

// Pauses as the game's UI manager does: its dialog up, time stopped.
class PauseProbe : public Behaviour {
public:
    Ref<GameObject> dialog;
    static inline int calls = 0;
    void Pause() {
        ++calls;
        dialog->setActive(true);
        engine().time().timeScale = 0;
    }
    static void bind(Binder<PauseProbe>& b) {
        b.field("dialog", &PauseProbe::dialog);
        b.method("Pause", &PauseProbe::Pause);
    }
};

void push(const SDL_Event& e) {
    SDL_Event copy = e;
    SDL_PushEvent(&copy);
}

TEST_F(RealWindow, FocusLossPausesTheGameItsOwnWayOnceAndF12SavesAScreenshot) {
    // A stand-in for the game's UI manager: the window calls its pause operation by name.
    registerEngineTypes(registry());
    registry().group("FocusPauseProbe", [](TypeRegistry& r) { r.add<PauseProbe, Behaviour>("FocusPauseProbe"); });
    TempFolder content;
    fs::create_directories(content.path() / "scenes");
    std::ofstream(content.path() / "scenes/Paused.json") << R"({"scene": "Paused", "objects": [
        {"name": "Camera", "components": [{"type": "Camera", "fields": {"clearFlags": "color"}}]},
        {"name": "PauseDialog", "active": false},
        {"name": "UI", "components": [{"type": "FocusPauseProbe", "fields": {"dialog": "/PauseDialog"}}]}]})";
    FixtureGame g("Paused", false, {content.path()});
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    PauseProbe::calls = 0;
    TempFolder shots;
    WindowOptions o;
    o.width = 640;
    o.height = 360;
    o.frames = 8;
    o.screenshotDir = shots.path();
    o.pauseComponent = "FocusPauseProbe";
    bool shownAt4 = false, shownAt8 = false;
    float scaleSeen = -1;
    o.beforeFrame = [&](int frame) {
        SDL_Event e{};
        if (frame == 3 || frame == 5) {
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            push(e);
        }
        if (frame == 4) {
            e.type = SDL_KEYDOWN;
            e.key.keysym.scancode = SDL_SCANCODE_F12;
            push(e);
        }
        if (frame == 4) shownAt4 = g.find("/PauseDialog")->activeSelf();
        if (frame == 8) {
            shownAt8 = g.find("/PauseDialog")->activeSelf();
            scaleSeen = g.engine().time().timeScale;
        }
    };
    ASSERT_EQ(runWindowed(*g.game, o), 0);
    EXPECT_TRUE(shownAt4);
    EXPECT_TRUE(shownAt8);
    EXPECT_EQ(PauseProbe::calls, 1) << "a second focus loss finds the game paused and leaves it so";
    EXPECT_EQ(scaleSeen, 0.0f);
    std::vector<fs::path> files;
    for (auto& f : fs::directory_iterator(shots.path())) files.push_back(f.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".png");
    EXPECT_EQ(load(files[0]).w, 640);
}

TEST_F(RealWindow, PlayControlsComeFromMouseKeysAndFingers) {
    FixtureGame g("Play", false);
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    g.game->store().setFloat("TouchSensitivity", 2.0f);
    WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.frames = 12;
    o.screenshotFile = (test::screenshotDir() / "touch.png").string();
    struct Seen {
        bool fire = false, firePressed = false, aim = false, reload = false;
        Vec2 move{0}, look{0};
    };
    std::vector<Seen> seen(13);
    auto mouse = [](Uint32 type, Uint8 button, Uint32 which) {
        SDL_Event e{};
        e.button.type = type;
        e.button.button = button;
        e.button.which = which;
        push(e);
    };
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.tfinger.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    };
    o.beforeFrame = [&](int frame) {
        const InputState& in = input();
        seen[static_cast<size_t>(frame)] = {in.isHeld(Action::Fire), in.wasPressed(Action::Fire), in.isHeld(Action::Aim),
                                            in.isHeld(Action::Reload), in.move, in.lookDelta};
        SDL_Event e{};
        switch (frame) {
            case 1: g.engine().cursor().locked = true; break;  // play: the game asks for a locked cursor
            case 2:
                e.motion.type = SDL_MOUSEMOTION;
                e.motion.xrel = 100;
                e.motion.yrel = -50;
                push(e);
                mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0);
                e = {};
                e.key.type = SDL_KEYDOWN;
                e.key.keysym.scancode = SDL_SCANCODE_W;
                push(e);
                e.key.keysym.scancode = SDL_SCANCODE_R;
                push(e);
                break;
            case 4:
                // A tap shorter than a frame still fires once; a finger's mouse echo does not.
                mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0);
                mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0);
                mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0);
                e.key.type = SDL_KEYUP;
                e.key.keysym.scancode = SDL_SCANCODE_W;
                push(e);
                e.key.keysym.scancode = SDL_SCANCODE_R;
                push(e);
                break;
            case 6:
                mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
                finger(SDL_FINGERDOWN, 1, 0.1f, 0.7f);  // the stick, on the left
                finger(SDL_FINGERMOTION, 1, 0.1f, 0.5f);
                break;
            case 8: {
                // The fire button sits 0.20 and 0.30 screen heights from the bottom right.
                const float x = (1280 - 0.20f * 720) / 1280, y = (720 - 0.30f * 720) / 720;
                finger(SDL_FINGERDOWN, 2, x, y);
                break;
            }
            case 10: finger(SDL_FINGERUP, 2, 0.8f, 0.7f); break;
        }
    };
    ASSERT_EQ(runWindowed(*g.game, o), 0);
    // After frame 2's events (seen at 3): looking 100 px right and 50 px up at 0.03 degrees a pixel; the
    // player's look component applies the stored sensitivity on top.
    EXPECT_NEAR(seen[3].look.x, 3.0f, 1e-3f);
    EXPECT_NEAR(seen[3].look.y, 1.5f, 1e-3f);
    EXPECT_TRUE(seen[3].aim);
    EXPECT_TRUE(seen[3].reload);
    EXPECT_EQ(seen[3].move, Vec2(0, 1));
    EXPECT_FALSE(seen[3].fire);
    // Frame 4: fire went down and up within it; pressed lasts that one frame only.
    EXPECT_FALSE(seen[5].aim);
    EXPECT_FALSE(seen[5].reload);
    EXPECT_EQ(seen[5].move, Vec2(0, 0));
    // The touch-echo mouse press at 6 did not fire; the stick finger pushed forward.
    EXPECT_FALSE(seen[7].fire);
    EXPECT_GT(seen[7].move.y, 0.9f);
    EXPECT_TRUE(seen[9].fire);
    EXPECT_GT(seen[9].move.y, 0.9f) << "the stick holds while another finger fires";
    EXPECT_FALSE(seen[11].fire);
    EXPECT_GT(seen[11].move.y, 0.9f);
    // The last frame shows the touch controls with the stick held, for a person to look at; the
    // stick's knob sits a stick radius (0.12 screen heights) above where the finger landed.
    const Picture p = load(o.screenshotFile);
    ASSERT_EQ(p.w, 1280);
    const glm::ivec3 knob = p.at(128, static_cast<int>(0.7f * 720 - 0.12f * 720)), beside = p.at(128 + 120, 60);
    EXPECT_GT(knob.x + knob.y + knob.z, beside.x + beside.y + beside.z + 60) << "the knob is drawn light over the sky";
}


TEST_F(RealWindow, GameTimeFollowsRealTimeWhenNotSteppedFixed) {
    FixtureGame g("Play", false);
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    WindowOptions o;
    o.width = 320;
    o.height = 180;
    o.pauseComponent = "";  // a focus change must not stop the clock under test
    double gameStart = 0, gameEnd = 0, wallCapped = 0;
    std::chrono::steady_clock::time_point last;
    o.beforeFrame = [&](int frame) {
        const auto now = std::chrono::steady_clock::now();
        gameEnd = g.game->engine().time().time;
        // A frame longer than the engine's longest step counts only that step.
        if (frame > 1)
            wallCapped += std::min(std::chrono::duration<double>(now - last).count(),
                                   static_cast<double>(Time::maximumDeltaTime));
        else
            gameStart = gameEnd;
        last = now;
        if (frame == 40) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    ASSERT_EQ(runWindowed(*g.game, o), 0);
    // Every frame's real time counts, rendering and swap included: game time keeps up with the wall
    // clock (frames 2 to 39 ran between the readings; the bound leaves room for slow machines).
    const double played = gameEnd - gameStart;
    EXPECT_GT(played, 0.8 * wallCapped);
}

}  // namespace
}  // namespace sf
