// The road from a fresh launch to the play scene walked with one device only, in a real window:
// the keyboard (arrows, Tab, Enter, Escape) or a virtual game controller (d-pad, A, B). Every
// press is a real SDL event; what it did is read from the game's state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/game_window.h"
#include "engine/store.h"
#include "kits/fps/weapon_inventory.h"
#include "render/ui_input.h"
#include "render/ui_layout.h"
#include "render/ui_navigation.h"
#include "window_fixture.h"

namespace sf {
namespace {

using test::FixtureGame;

enum class Device { Keyboard, Controller };

// One thing the player does next: press a widget (walking the focus to it first), go back, type,
// or wait for the game to get somewhere.
struct Step {
    enum Kind { Press, Back, BackIfOpen, Type, WaitScene } kind;
    std::string path;  // the widget pressed, the panel backed out of, the scene waited for, the text typed
};

// Plays the steps one press a frame. The walker keeps a copy of the window's focus by sending the
// moves it presses to a navigation of its own on the same UI, so it can plan the shortest walk to
// the widget it wants, as a player looking at the focus would.
class Walker {
public:
    Walker(FixtureGame& g, Device device, std::vector<Step> steps)
        : g_(g), device_(device), steps_(steps.begin(), steps.end()) {}

    bool done() const { return steps_.empty() && !reached_; }
    std::string waitingFor() const { return steps_.empty() ? "" : steps_.front().path; }
    // Checks run as the walk reaches them: after the press before, before the press after.
    std::function<void(const std::string&)> onStep;

    void frame() {
        // The window handles this frame's presses after this call: what the last step did shows now.
        if (const std::optional<std::string> r = std::exchange(reached_, std::nullopt); r && onStep) onStep(*r);
        if (steps_.empty()) return;
        const Step& s = steps_.front();
        Scene& scene = g_.engine().scene();
        switch (s.kind) {
            case Step::WaitScene:
                if (scene.name() == s.path) next();
                return;
            case Step::Type:
                for (char c : s.path) {
                    const char text[2] = {c, 0};
                    keyboardText(text);
                }
                pressKey(SDL_SCANCODE_RETURN);  // ends the edit
                next();
                return;
            case Step::BackIfOpen:
            case Step::Back: {
                GameObject* o = scene.find(s.path);
                const bool open = o && o->activeInHierarchy();
                if (s.kind == Step::Back && !open) return;
                if (open) back();
                next();
                return;
            }
            case Step::Press: break;
        }
        GameObject* o = scene.find(s.path);
        Component* target = o ? widgetOf(*o) : nullptr;
        const std::vector<UiNode> nodes = layoutUi(scene, screenSize());
        bool reachable = false;
        for (const UiNode* n : reachableWidgets(nodes)) reachable = reachable || n->widget == target;
        if (!reachable) return;  // not on screen yet (loading, a panel opening)
        if (shadow_.focused() == target) {
            activate();
            next();
            return;
        }
        if (const std::optional<NavCommand> c = firstMoveTowards(target, nodes)) {
            move(*c);
            shadow_.command(*c, nodes, scratch_);
        }
    }

private:
    static Component* widgetOf(GameObject& o) {
        if (auto* b = o.getComponent<Button>()) return b;
        return o.getComponent<InputField>();
    }
    static Vec2 screenSize() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    // Breadth first over the moves this device has, on copies of the focus.
    std::optional<NavCommand> firstMoveTowards(Component* target, const std::vector<UiNode>& nodes) {
        std::vector<NavCommand> moves = {NavCommand::Up, NavCommand::Down, NavCommand::Left, NavCommand::Right};
        if (device_ == Device::Keyboard) moves.push_back(NavCommand::Next);
        struct Node {
            UiNavigation nav;
            NavCommand first;
        };
        std::deque<Node> open;
        std::vector<Component*> seen = {shadow_.focused()};
        for (NavCommand m : moves) {
            UiNavigation n = shadow_;
            n.command(m, nodes, scratch_);
            open.push_back({n, m});
        }
        while (!open.empty()) {
            Node n = open.front();
            open.pop_front();
            Component* at = n.nav.focused();
            if (at == target) return n.first;
            if (std::find(seen.begin(), seen.end(), at) != seen.end()) continue;
            seen.push_back(at);
            for (NavCommand m : moves) {
                UiNavigation nn = n.nav;
                nn.command(m, nodes, scratch_);
                open.push_back({nn, n.first});
            }
        }
        return std::nullopt;
    }

    void next() {
        reached_ = steps_.front().path;
        steps_.pop_front();
    }

    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static void pressKey(SDL_Scancode code, Uint16 mod = 0) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.key.type = type;
            e.key.keysym.scancode = code;
            e.key.keysym.mod = mod;
            push(e);
        }
    }
    static void keyboardText(const char* utf8) {
        SDL_Event e{};
        e.text.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        push(e);
    }
    void padButton(SDL_GameControllerButton b) {
        for (Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
            SDL_Event e{};
            e.cbutton.type = type;
            e.cbutton.which = padId;
            e.cbutton.button = static_cast<Uint8>(b);
            push(e);
        }
    }
    void move(NavCommand c) {
        if (device_ == Device::Keyboard) {
            switch (c) {
                case NavCommand::Up: return pressKey(SDL_SCANCODE_UP);
                case NavCommand::Down: return pressKey(SDL_SCANCODE_DOWN);
                case NavCommand::Left: return pressKey(SDL_SCANCODE_LEFT);
                case NavCommand::Right: return pressKey(SDL_SCANCODE_RIGHT);
                default: return pressKey(SDL_SCANCODE_TAB);
            }
        }
        switch (c) {
            case NavCommand::Up: return padButton(SDL_CONTROLLER_BUTTON_DPAD_UP);
            case NavCommand::Down: return padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
            case NavCommand::Left: return padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
            default: return padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        }
    }
    void activate() {
        if (device_ == Device::Keyboard) pressKey(SDL_SCANCODE_RETURN);
        else padButton(SDL_CONTROLLER_BUTTON_A);
    }
    void back() {
        if (device_ == Device::Keyboard) pressKey(SDL_SCANCODE_ESCAPE);
        else padButton(SDL_CONTROLLER_BUTTON_B);
    }

public:
    SDL_JoystickID padId = 0;

private:
    FixtureGame& g_;
    Device device_;
    std::deque<Step> steps_;
    std::optional<std::string> reached_;  // checked on the next frame, once the window has handled it
    UiNavigation shadow_;
    UiInput scratch_;  // moves never touch it; command() needs one
};

using MenuWalk = test::WindowTest<::testing::TestWithParam<Device>>;

TEST_P(MenuWalk, FromAFreshLaunchToThePlaySceneWithTheGunBought) {
    const Device device = GetParam();
    FixtureGame g("", false, {});
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    g.game->store().setInt("totalGolds", 3500);  // enough for gun 2 (3000), not for gun 9
    ASSERT_TRUE(g.game->launch());

    using S = Step;
    std::vector<Step> steps = {
        {S::Press, "/Canvas/Question/Yes"},
        {S::WaitScene, "Splash"},
    };
    // The name box has the keyboard as it opens; a controller player leaves it empty.
    if (device == Device::Keyboard) steps.push_back({S::Type, "Ada"});
    std::vector<Step> rest = {
        {S::Press, "/Canvas/NameBox/Confirm"},
        {S::WaitScene, "MainMenu"},
        {S::Press, "/Canvas/WelcomePanel/Start"},
        {S::BackIfOpen, "/Canvas/MainMenu/DailyPrize/Panel"},
        // Back on the main menu asks whether to leave; back again is "no".
        {S::Press, "/Canvas/MainMenu/Settings"},
        {S::Back, "/Canvas/Settings/SettingsPanel"},
        {S::Back, "/Canvas/MainMenu"},
        {S::Back, "/Canvas/ExitPanel"},
        {S::Press, "/Canvas/MainMenu/Play"},
        {S::Press, "/Canvas/RobotSelection/Pick 2"},
        {S::Press, "/Canvas/RobotSelection/Unlock"},
        {S::Press, "/Canvas/RobotSelection/UnlockDialogue/Yes"},
        // Gun 9 is too dear: back out of the refusal.
        {S::Press, "/Canvas/RobotSelection/Pick 9"},
        {S::Press, "/Canvas/RobotSelection/Unlock"},
        {S::Back, "/Canvas/RobotSelection/NoUnlockDialogue"},
        {S::Press, "/Canvas/RobotSelection/Pick 2"},
        {S::Press, "/Canvas/RobotSelection/Next"},
        // Back from the modes is the main menu; the road goes on through Play again.
        {S::Back, "/Canvas/ModeSelection"},
        {S::Press, "/Canvas/MainMenu/Play"},
        {S::Press, "/Canvas/RobotSelection/Next"},
        {S::Press, "/Canvas/ModeSelection/Classic"},
        {S::Press, "/Canvas/LevelSelection/Tab 2"},
        {S::Press, "/Canvas/LevelSelection/Environment 2/Level 1"},
        {S::WaitScene, "Cutscene"},
        {S::Press, "/Canvas/Skip"},
        {S::WaitScene, "GamePlay2"},
    };
    steps.insert(steps.end(), rest.begin(), rest.end());

    Walker walker(g, device, steps);
    Store& store = g.game->store();
    walker.onStep = [&](const std::string& reached) {
        auto active = [&](const std::string& p) {
            GameObject* o = g.find(p);
            return o && o->activeInHierarchy();
        };
        if (reached == "/Canvas/Question/Yes") { EXPECT_EQ(store.getInt("IsFirstTime_Start"), 1); }
        if (reached == "/Canvas/MainMenu/Settings") { EXPECT_TRUE(active("/Canvas/Settings/SettingsPanel")); }
        if (reached == "/Canvas/Settings/SettingsPanel") { EXPECT_FALSE(active("/Canvas/Settings/SettingsPanel")); }
        if (reached == "/Canvas/MainMenu") { EXPECT_TRUE(active("/Canvas/ExitPanel")) << "back on the main menu"; }
        if (reached == "/Canvas/ExitPanel") { EXPECT_FALSE(active("/Canvas/ExitPanel")); }
        if (reached == "/Canvas/RobotSelection/UnlockDialogue/Yes") {
            EXPECT_EQ(store.getInt("g2"), 1);
            EXPECT_EQ(store.getInt("totalGolds"), 500);
        }
        if (reached == "/Canvas/RobotSelection/NoUnlockDialogue") {
            EXPECT_FALSE(active("/Canvas/RobotSelection/NoUnlockDialogue"));
            EXPECT_FALSE(store.typeOf("g9")) << "nothing bought";
            EXPECT_EQ(store.getInt("totalGolds"), 500);
        }
        if (reached == "/Canvas/ModeSelection") { EXPECT_TRUE(active("/Canvas/MainMenu")) << "back from the modes"; }
        if (reached == "/Canvas/ModeSelection/Classic") { EXPECT_EQ(store.getInt("ModeSelection"), 0); }
    };

    SDL_GameController* pad = nullptr;
    int padIndex = -1;
    int framesInPlay = 0;
    std::string sceneAtEnd;
    std::optional<int> inHand;  // the player's gun as the walk ended
    WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.frames = 1000;  // the walk takes under 300: a stall fails fast, naming its step
    o.beforeFrame = [&](int frame) {
        if (device == Device::Controller && frame == 1) {
            padIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
            ASSERT_GE(padIndex, 0) << SDL_GetError();
            pad = SDL_GameControllerOpen(padIndex);
            ASSERT_NE(pad, nullptr) << SDL_GetError();
            walker.padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        }
        if (frame < 5) return;  // the window and the first scene settle
        walker.frame();
        sceneAtEnd = g.engine().scene().name();
        // A few frames of play once there, then the window closes; closing it empties the scene.
        if (!walker.done() || ++framesInPlay < 5) return;
        if (auto* inventory = g.get<WeaponInventory>("/Player")) inHand = inventory->selected;
        g.engine().quit();
    };
    const int rc = runWindowed(*g.game, o);
    if (pad) SDL_GameControllerClose(pad);
    if (padIndex >= 0) SDL_JoystickDetachVirtual(padIndex);
    ASSERT_EQ(rc, 0);

    ASSERT_TRUE(walker.done()) << "stuck before " << walker.waitingFor() << " in " << sceneAtEnd;
    // What was typed is the name; an empty box gets a generated one.
    if (device == Device::Keyboard) EXPECT_EQ(store.getString("PlayerName"), "Ada");
    else EXPECT_EQ(store.getString("PlayerName").rfind("Player ", 0), 0u) << store.getString("PlayerName");
    EXPECT_EQ(store.getInt("GunIndex"), 2);
    ASSERT_TRUE(inHand) << "no player in " << sceneAtEnd;
    EXPECT_EQ(*inHand, 3) << "the gun bought is in hand";
}

INSTANTIATE_TEST_SUITE_P(OneDevice, MenuWalk, ::testing::Values(Device::Keyboard, Device::Controller),
                         [](const auto& info) {
                             return std::string(info.param == Device::Keyboard ? "KeyboardOnly" : "ControllerOnly");
                         });

}  // namespace
}  // namespace sf
