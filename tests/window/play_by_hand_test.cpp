// The first play scene in a real window, played as a person does: real SDL events for the mouse,
// fingers and a (virtual) controller, and the outcome read from the game's state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>

#include "app/game_window.h"
#include "engine/log.h"
#include "kits/fps/fps_weapon.h"
#include "kits/fps/weapon_inventory.h"
#include "window_fixture.h"

namespace sf {
namespace {

using test::FixtureGame;

void push(SDL_Event e) { SDL_PushEvent(&e); }

void mouseMotion(int dx, int dy) {
    SDL_Event e{};
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    push(e);
}

void mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.button.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    push(e);
}

void key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.key.type = type;
    e.key.keysym.scancode = code;
    push(e);
}

// Window-relative 0..1 coordinates, as SDL reports a touch screen.
void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
}

// How far a view turned between two readings, degrees, to the right positive.
struct Facing {
    Vec3 forward{0, 0, 1}, right{1, 0, 0};
};
float turnedRight(const Facing& before, const Facing& after) {
    return glm::degrees(std::atan2(glm::dot(after.forward, before.right), glm::dot(after.forward, before.forward)));
}

class PlayByHand : public test::WindowTest<> {
protected:
    static constexpr int kWidth = 1280, kHeight = 720;

    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        // The shipped first level, in classic mode, on a fresh profile.
        g = std::make_unique<FixtureGame>("", false, std::vector<std::filesystem::path>{});
        ASSERT_TRUE(g->errors.empty()) << g->errors.front();
        g->game->store().setInt("ModeSelection", 0);
        g->game->store().setInt("Environment", 1);
        ASSERT_TRUE(g->game->launch("GamePlay"));
    }

    // Runs `frames` window frames of 1/60 s; `each` is called before every frame's events are read.
    void play(int frames, std::function<void(int)> each) {
        WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.frames = frames;
        o.beforeFrame = std::move(each);
        if (const int rc = runWindowed(*g->game, o); rc != 0) {
            std::string why;
            for (const std::string& l : log().lines()) why += l + "\n";
            FAIL() << "the window run failed (" << rc << ")\n" << why;
        }
    }

    GameObject& player() { return *g->find("/Player"); }
    Facing facing() { return {player().transform().forward(), player().transform().right()}; }
    int shotsFired() {
        auto* inventory = player().getComponent<WeaponInventory>();
        FpsWeapon* w = inventory ? inventory->current() : nullptr;
        return w ? w->shotsFired : -1;
    }

    std::unique_ptr<FixtureGame> g;
};

TEST_F(PlayByHand, TheMouseLooksAndFiresWhileCapturedAndPauseFreesIt) {
    bool capturedAtStart = false, freeInPause = false, capturedAfterResume = false, lockedByRule = true;
    float turned = 0, turnedInPause = 0;
    int shotsBefore = 0, shotsAfter = 0;
    Facing before;
    play(70, [&](int frame) {
        switch (frame) {
            case 20:
                capturedAtStart = SDL_GetRelativeMouseMode();
                // The cursor rule still leaves the engine's cursor free; the window captures anyway.
                lockedByRule = g->engine().cursor().locked;
                before = facing();
                mouseMotion(200, 0);
                break;
            case 22:
                turned = turnedRight(before, facing());
                shotsBefore = shotsFired();
                mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0);
                mouseButton(SDL_MOUSEBUTTONUP, 0, 0);
                break;
            case 26:
                shotsAfter = shotsFired();
                key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
                key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
                break;
            case 30:
                freeInPause = !SDL_GetRelativeMouseMode();
                before = facing();
                mouseMotion(200, 0);
                break;
            case 32:
                turnedInPause = turnedRight(before, facing());
                key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
                key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
                break;
            case 36: capturedAfterResume = SDL_GetRelativeMouseMode(); break;
        }
    });
    EXPECT_TRUE(capturedAtStart) << "the play screen captures the mouse";
    EXPECT_FALSE(lockedByRule);
    // Mouse to the right turns the view to the right: 200 px at 0.03 degrees a pixel, times the
    // look component's sensitivity.
    EXPECT_GT(turned, 5.0f);
    EXPECT_EQ(shotsAfter, shotsBefore + 1) << "a click fires one counted shot";
    EXPECT_TRUE(freeInPause) << "the pause dialog frees the mouse";
    EXPECT_NEAR(turnedInPause, 0.0f, 1e-3f) << "a free mouse points, it does not look";
    EXPECT_TRUE(capturedAfterResume);
}

TEST_F(PlayByHand, FingersLookOnTheRightAndFireWithTheButton) {
    float turned = 0;
    int shotsBefore = 0, shotsAfter = 0;
    bool captured = true;
    Facing before;
    // The fire button sits 0.20 and 0.30 screen heights from the bottom right, 0.10 across; the
    // finger lands on its lower half, clear of the scene's own GUNS button.
    const float fireX = (kWidth - 0.20f * kHeight) / kWidth, fireY = (kHeight - 0.25f * kHeight) / kHeight;
    play(50, [&](int frame) {
        switch (frame) {
            case 20:
                before = facing();
                finger(SDL_FINGERDOWN, 7, 0.55f, 0.45f);
                break;
            case 21: finger(SDL_FINGERMOTION, 7, 0.65f, 0.45f); break;
            case 22: finger(SDL_FINGERUP, 7, 0.65f, 0.45f); break;
            case 24:
                turned = turnedRight(before, facing());
                shotsBefore = shotsFired();
                finger(SDL_FINGERDOWN, 8, fireX, fireY);
                break;
            case 26: finger(SDL_FINGERUP, 8, fireX, fireY); break;
            case 30:
                shotsAfter = shotsFired();
                captured = g->engine().cursor().locked;
                break;
        }
    });
    EXPECT_GT(turned, 2.0f) << "a drag to the right on the look area turns the view right";
    EXPECT_GE(shotsAfter, shotsBefore + 1) << "a finger on the fire button fires";
    EXPECT_FALSE(captured) << "the touch controls work with the engine's cursor free";
}

TEST_F(PlayByHand, AControllerPluggedInDuringPlayMovesAndLooks) {
    SDL_GameController* pad = nullptr;
    SDL_Joystick* stick = nullptr;
    int index = -1;
    Vec3 startAt{0};
    Facing before;
    float moved = 0, turned = 0;
    play(80, [&](int frame) {
        switch (frame) {
            case 10: {
                // Plugged in while the level runs: the window opens it from the hot-plug event.
                index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                            SDL_CONTROLLER_BUTTON_MAX, 0);
                ASSERT_GE(index, 0) << SDL_GetError();
                pad = SDL_GameControllerOpen(index);
                ASSERT_NE(pad, nullptr) << SDL_GetError();
                stick = SDL_GameControllerGetJoystick(pad);
                break;
            }
            case 20:
                startAt = player().transform().position();
                SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // forward
                break;
            case 50:
                moved = glm::dot(player().transform().position() - startAt, facing().forward);
                SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
                before = facing();
                SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // look right
                break;
            case 60:
                turned = turnedRight(before, facing());
                SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 0);
                break;
            case 70:
                SDL_GameControllerClose(pad);
                SDL_JoystickDetachVirtual(index);
                break;
        }
    });
    EXPECT_GT(moved, 0.5f) << "half a second of full stick walks the player forward";
    EXPECT_GT(turned, 5.0f);
}

}  // namespace
}  // namespace sf
