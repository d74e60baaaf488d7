/*
 * Turns SDL events and device state into the game's input in two stages. handle() takes events as
 * they arrive, offers them to the text field, the menu and the touch layout editor, and records
 * the rest as held buttons, press edges and mouse travel. apply() then merges these with sticks,
 * triggers, touch and gyro as they are at that moment, writes the result to input() and empties
 * the edges and the travel. The controllers in pads_ are opened and closed here; gyro_ only
 * borrows them.
 */
#include "render/input_devices.h"

#include <algorithm>
#include <cmath>

#include "render/control_settings.h"

namespace sf {

namespace {
// Action::Count is one past the last slot, so callers turn it away before indexing with it.
constexpr size_t idx(Action a) { return static_cast<size_t>(a); }

// Zero or a negative setting falls back to 3.5, for mouse, touch and stick alike.
float sensitivityOr(float s) { return s > 0 ? s : 3.5f; }

// Action::Count stands for a key with no binding. The movement keys never get here, as setKey()
// handles them first.
Action actionForKey(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_R: return Action::Reload;
        case SDL_SCANCODE_G: return Action::Grenade;
        case SDL_SCANCODE_H: return Action::Medkit;
        case SDL_SCANCODE_C:
        case SDL_SCANCODE_LCTRL: return Action::Crouch;
        case SDL_SCANCODE_SPACE: return Action::Jump;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return Action::Sprint;
        case SDL_SCANCODE_ESCAPE: return Action::Pause;
        case SDL_SCANCODE_TAB: return Action::Scoreboard;
        default: return Action::Count;
    }
}

// The d-pad has no case, so it acts only in menus, through handle().
Action actionForPadButton(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return Action::Jump;
        case SDL_CONTROLLER_BUTTON_B: return Action::Crouch;
        case SDL_CONTROLLER_BUTTON_X: return Action::Reload;
        case SDL_CONTROLLER_BUTTON_Y: return Action::Medkit;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Action::Grenade;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return Action::Sprint;
        case SDL_CONTROLLER_BUTTON_START: return Action::Pause;
        case SDL_CONTROLLER_BUTTON_BACK: return Action::Scoreboard;
        default: return Action::Count;
    }
}

// A stick with a round dead zone, rescaled so that it starts from zero at the zone's edge.
Vec2 stickValue(SDL_GameController* c, SDL_GameControllerAxis ax, SDL_GameControllerAxis ay) {
    // SDL's axes run from -32768 to 32767, so a full push can land just beyond -1; the cap below
    // takes care of it.
    Vec2 v{SDL_GameControllerGetAxis(c, ax) / 32767.0f, SDL_GameControllerGetAxis(c, ay) / 32767.0f};
    const float len = glm::length(v), dead = 0.2f;
    // Also keeps a centred stick, of length 0, from being divided by its length.
    if (len < dead) return {0, 0};
    // Keeps the direction and rescales the length: 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5. Diagonals
    // longer than 1 are capped at 1.
    return v / len * std::min(1.0f, (len - dead) / (1 - dead));
}
}  // namespace

float mouseDegreesPerPixel(float s) { return sensitivityOr(s) * 0.03f; }
// Dividing by the height makes a swipe turn the same angle at any resolution: at 3.5 a swipe over
// the full height turns 140 degrees. The lower bound of 1 avoids dividing by zero.
float touchDegreesPerPixel(float s, float h) { return sensitivityOr(s) * 40.0f / std::max(h, 1.0f); }

// gyro_ is made before the body runs, because openController() reports each controller to it.
InputDevices::InputDevices() : gyro_(std::make_unique<SdlGyro>()) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) openController(i);
}

// gyro_ is destroyed after this body, so a source's destructor must not touch the controllers
// closed here.
InputDevices::~InputDevices() {
    for (auto& [_, c] : pads_) SDL_GameControllerClose(c);
}

void InputDevices::openController(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    // Keyed by instance id, because the removal event carries that id while the added event
    // carries a device index.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // A controller opened by the constructor can be announced again by an event. SDL counts opens,
    // so this close undoes only the second one and the stored pointer stays valid.
    if (pads_.count(id)) {
        SDL_GameControllerClose(c);
        return;
    }
    pads_[id] = c;
    gyro_->controllerAdded(c);
}

// The old source lets go of the controllers before it is destroyed, and the new one learns of
// those already open, for which no further event comes. `source` must not be null, as gyro_ is
// used without a check.
void InputDevices::setGyroSource(std::unique_ptr<GyroSource> source) {
    for (auto& [_, c] : pads_) gyro_->controllerRemoved(c);
    gyro_ = std::move(source);
    for (auto& [_, c] : pads_) gyro_->controllerAdded(c);
}

// The menu gets the press first; only what it leaves reaches the layout editor, and only while the
// layout is being edited. True means one of them took it.
bool InputDevices::pointerDown(int64_t pointer, Vec2 p, const LayoutFn& layout, Vec2 screen) {
    if (ui_.pointerDown(pointer, p, layout())) return true;
    ControlSettings& cs = controlSettings();
    return cs.editingTouchLayout && editor_.pointerDown(pointer, p, screen, cs.touchLayout, cs.selectedTouchControl);
}

Vec2 InputDevices::gyroTurn(float realDelta) {
    const ControlSettings& cs = controlSettings();
    if (!cs.gyroAim || !gyro_->available()) return {0, 0};
    // Turning the device to the left (positive yaw) turns the view to the left.
    const Vec3 r = glm::degrees(gyro_->rate());
    // Degrees a second times seconds gives degrees. Turning left at 1 radian a second for 0.016 s
    // at sensitivity 1 gives x = -57.3 * 0.016, about -0.92, and negative x is left.
    return Vec2(-r.y, r.x) * (cs.gyroSensitivity * realDelta);
}

void InputDevices::rumble(float strength, int ms) {
    // Clamped before the cast, since a float outside the range of Uint16 has no defined result.
    // 0.35 becomes 22937, sent to both motors of every open controller.
    const auto s = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535);
    for (auto& [_, c] : pads_) SDL_GameControllerRumble(c, s, s, static_cast<Uint32>(ms));
}

void InputDevices::setKey(SDL_Scancode sc, bool down) {
    // Slots are forward, back, left and right; apply() subtracts them in pairs. Movement needs no
    // edge, only the held state.
    switch (sc) {
        case SDL_SCANCODE_W: case SDL_SCANCODE_UP: moveKeys_[0] = down; return;
        case SDL_SCANCODE_S: case SDL_SCANCODE_DOWN: moveKeys_[1] = down; return;
        case SDL_SCANCODE_A: case SDL_SCANCODE_LEFT: moveKeys_[2] = down; return;
        case SDL_SCANCODE_D: case SDL_SCANCODE_RIGHT: moveKeys_[3] = down; return;
        default: break;
    }
    const Action a = actionForKey(sc);
    if (a == Action::Count) return;
    // An edge is recorded only when the key was up before, and stays until apply() passes it on,
    // even if the key is released first.
    if (down && !keys_[idx(a)]) edges_[idx(a)] = true;
    keys_[idx(a)] = down;
}

// True means the menu used the command. On false, handle() goes on to the play binding of the same
// key or button.
bool InputDevices::navigate(NavCommand c, const LayoutFn& layout) { return nav_.command(c, layout(), ui_); }

bool InputDevices::navigateWithKey(const SDL_KeyboardEvent& k, const LayoutFn& layout) {
    switch (k.keysym.scancode) {
        case SDL_SCANCODE_UP: return navigate(NavCommand::Up, layout);
        case SDL_SCANCODE_DOWN: return navigate(NavCommand::Down, layout);
        case SDL_SCANCODE_LEFT: return navigate(NavCommand::Left, layout);
        case SDL_SCANCODE_RIGHT: return navigate(NavCommand::Right, layout);
        case SDL_SCANCODE_TAB:
            return navigate(k.keysym.mod & KMOD_SHIFT ? NavCommand::Previous : NavCommand::Next, layout);
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return navigate(NavCommand::Activate, layout);
        case SDL_SCANCODE_ESCAPE: return navigate(NavCommand::Back, layout);
        default: return false;
    }
}

void InputDevices::handle(const SDL_Event& e, const LayoutFn& layout, Vec2 screen, float ppp, PlayControls play) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            if (ui_.focused()) {
                // Typing goes to the field, not to the controls.
                if (down && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) ui_.backspace();
                else if (down && (e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                                  e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER ||
                                  e.key.keysym.scancode == SDL_SCANCODE_ESCAPE))
                    ui_.submit();
                // Releases still count while typing; otherwise a key held when the field took the
                // focus would stay held afterwards.
                if (!down) setKey(e.key.keysym.scancode, false);
                return;
            }
            // Off the play screen the arrows, Tab, Enter and Escape walk the menu (held arrows repeat).
            if (down && !play.open && navigateWithKey(e.key, layout)) return;
            // Repeats are dropped only here, after the menu had its chance to step on them.
            if (down && e.key.repeat) return;
            setKey(e.key.keysym.scancode, down);
            touchInUse_ = false;
            return;
        }
        case SDL_TEXTINPUT:
            ui_.textInput(e.text.text);
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // the finger is handled as a touch
            // A captured mouse reports travel, summed here until apply() takes it; a free one
            // reports a position for the editor or the menu.
            if (play.captured) {
                mouseLook_ += Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)) * ppp;
            } else if (editor_.holds(UiInput::kMouse)) {
                editor_.pointerMove(UiInput::kMouse, Vec2(e.motion.x, e.motion.y) * ppp, screen,
                                    controlSettings().touchLayout);
            } else {
                ui_.pointerMove(UiInput::kMouse, Vec2(e.motion.x, e.motion.y) * ppp, layout());
            }
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            touchInUse_ = false;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const Vec2 p = Vec2(e.button.x, e.button.y) * ppp;
            if (!down) {
                // A release always lets go, whichever mode the press began in.
                if (e.button.button == SDL_BUTTON_LEFT) mouse_[idx(Action::Fire)] = false;
                if (e.button.button == SDL_BUTTON_RIGHT) mouse_[idx(Action::Aim)] = false;
            }
            // Here the left button acts as a pointer and the others do nothing. Releases were
            // already noted above, so leaving early cannot keep Fire or Aim held.
            if (!play.captured || ui_.takesPointer(UiInput::kMouse)) {
                if (e.button.button != SDL_BUTTON_LEFT) return;
                nav_.hide();
                if (down) pointerDown(UiInput::kMouse, p, layout, screen);
                else if (!editor_.pointerUp(UiInput::kMouse)) ui_.pointerUp(UiInput::kMouse, p, layout());
                return;
            }
            const Action a = e.button.button == SDL_BUTTON_LEFT    ? Action::Fire
                             : e.button.button == SDL_BUTTON_RIGHT ? Action::Aim
                                                                   : Action::Count;
            if (a == Action::Count) return;
            if (down && !mouse_[idx(a)]) edges_[idx(a)] = true;
            mouse_[idx(a)] = down;
            return;
        }
        case SDL_MOUSEWHEEL:
            if (controlSettings().editingTouchLayout)
                editor_.wheel(e.wheel.preciseY, controlSettings().touchLayout, controlSettings().selectedTouchControl);
            return;
        case SDL_FINGERDOWN: {
            touchInUse_ = true;
            // SDL gives finger positions as fractions of the window: 0.5 on a screen 1920 wide is
            // 960.
            const Vec2 p{e.tfinger.x * screen.x, e.tfinger.y * screen.y};
            // The controls are placed first, so the finger is tested against the current screen
            // and layout even if apply() has not run since they changed.
            touch_.layout(screen, controlSettings().touchLayout);
            const bool taken = pointerDown(e.tfinger.fingerId, p, layout, screen);
            // Tested before `taken`, which is true for the editor too: its fingers must not be
            // listed as menu fingers.
            if (editor_.holds(e.tfinger.fingerId)) return;
            if (taken || !play.open || !touchEnabled_) {
                // The finger belongs to the menu until it is lifted, even if it slides over a play
                // control or play opens meanwhile.
                uiFingers_[e.tfinger.fingerId] = true;
                return;
            }
            // touch_ tells only what is held, so new presses are found by comparing before and
            // after. An action another finger already holds gives no second edge.
            Held before{};
            for (size_t i = 0; i < before.size(); ++i) before[i] = touch_.held(static_cast<Action>(i));
            touch_.fingerDown(e.tfinger.fingerId, p);
            for (size_t i = 0; i < before.size(); ++i)
                if (!before[i] && touch_.held(static_cast<Action>(i))) edges_[i] = true;
            return;
        }
        case SDL_FINGERMOTION: {
            const Vec2 p{e.tfinger.x * screen.x, e.tfinger.y * screen.y};
            if (editor_.holds(e.tfinger.fingerId))
                editor_.pointerMove(e.tfinger.fingerId, p, screen, controlSettings().touchLayout);
            else if (uiFingers_.count(e.tfinger.fingerId)) ui_.pointerMove(e.tfinger.fingerId, p, layout());
            else touch_.fingerMove(e.tfinger.fingerId, p);
            return;
        }
        case SDL_FINGERUP: {
            const Vec2 p{e.tfinger.x * screen.x, e.tfinger.y * screen.y};
            if (editor_.pointerUp(e.tfinger.fingerId)) return;
            // erase() returns 1 only for a finger that began on the menu, so the release goes
            // where the press went.
            if (uiFingers_.erase(e.tfinger.fingerId)) ui_.pointerUp(e.tfinger.fingerId, p, layout());
            else touch_.fingerUp(e.tfinger.fingerId);
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
            openController(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it != pads_.end()) {
                // The source must drop the pointer before it is closed, or its next rate() would
                // read a closed controller.
                gyro_->controllerRemoved(it->second);
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            // pad_ is one set shared by all controllers and cannot tell whose button is held, so
            // all are let go.
            pad_.fill(false);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // Outside play the left stick steps the menu focus once per push past the half-way mark.
            const int axis = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ? 1 : -1;
            if (play.open || axis < 0) return;
            const float v = e.caxis.value / 32767.0f;
            // Between 0.3 and 0.5 the last direction stands, so a stick wavering at the mark does
            // not step twice: 0.6 steps, 0.4 keeps it, 0.6 again does nothing, and only below 0.3
            // is it ready for another.
            const int dir = v > 0.5f ? 1 : v < -0.5f ? -1 : std::abs(v) < 0.3f ? 0 : stickNav_[axis];
            if (dir != 0 && dir != stickNav_[axis])
                navigate(axis == 0 ? (dir > 0 ? NavCommand::Right : NavCommand::Left)
                                   : (dir > 0 ? NavCommand::Down : NavCommand::Up),
                         layout);
            stickNav_[axis] = dir;
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            touchInUse_ = false;
            // Only presses are offered to the menu. A release goes on to pad_, so a button held
            // when play closed is let go; a press the menu does not use keeps its play binding.
            if (!play.open && e.type == SDL_CONTROLLERBUTTONDOWN) {
                // The two arrays are paired by index, so their orders must match.
                const NavCommand c[] = {NavCommand::Up, NavCommand::Down, NavCommand::Left, NavCommand::Right,
                                        NavCommand::Activate, NavCommand::Back};
                const int b[] = {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                 SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                 SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B};
                for (size_t i = 0; i < std::size(b); ++i)
                    if (e.cbutton.button == b[i] && navigate(c[i], layout)) return;
            }
            const Action a = actionForPadButton(e.cbutton.button);
            if (a == Action::Count) return;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (down && !pad_[idx(a)]) edges_[idx(a)] = true;
            pad_[idx(a)] = down;
            return;
        }
        default:
            return;
    }
}

void InputDevices::apply(float realDelta, PlayControls play, bool lookAllowed, float sensitivity, Vec2 screen) {
    InputState& in = input();
    ControlSettings& cs = controlSettings();
    cs.gyroAvailable = gyro_->available();
    // Lets go of any control still being dragged when editing ends.
    if (!cs.editingTouchLayout) editor_.clear();
    touch_.layout(screen, cs.touchLayout);  // a layout changed in the settings applies at once
    // Triggers and sticks are read as they are now.
    Vec2 padMove{0}, padLook{0};
    bool fire = false, aim = false;
    // With several controllers the stick pushed furthest wins, and a trigger on any of them
    // counts.
    for (auto& [_, c] : pads_) {
        const Vec2 m = stickValue(c, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY);
        const Vec2 l = stickValue(c, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY);
        if (glm::length(m) > glm::length(padMove)) padMove = m;
        if (glm::length(l) > glm::length(padLook)) padLook = l;
        // 12000 of 32767 is a pull of about 37 percent.
        fire = fire || SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 12000;
        aim = aim || SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 12000;
    }
    // SDL reports triggers as axes, not buttons, so the press is found by comparing with the last
    // call. The rumble comes once a pull, not for as long as it is held.
    if (fire && !padTrigger_[0]) {
        edges_[idx(Action::Fire)] = true;
        rumble(0.35f, 60);
    }
    if (aim && !padTrigger_[1]) edges_[idx(Action::Aim)] = true;
    padTrigger_[0] = fire;
    padTrigger_[1] = aim;

    const bool touchOn = play.open && touchEnabled_;
    for (size_t i = 0; i < idx(Action::Count); ++i) {
        const auto a = static_cast<Action>(i);
        // Mouse buttons count only while captured: a press held into a menu must not fire there.
        bool held = keys_[i] || pad_[i] || (play.captured && mouse_[i]) || (touchOn && touch_.held(a));
        // Triggers are kept apart from pad_, which holds only button events, and join in here.
        if (a == Action::Fire) held = held || fire;
        if (a == Action::Aim) held = held || aim;
        in.setHeld(a, held);
        if (edges_[i]) in.pressed[i] = true;  // a tap shorter than a frame still counts once
    }
    edges_.fill(false);

    // Opposite keys cancel out. Right with forward gives (1, 1), shortened below to about (0.71,
    // 0.71) so that diagonals are no faster.
    Vec2 move{static_cast<float>(moveKeys_[3]) - static_cast<float>(moveKeys_[2]),
              static_cast<float>(moveKeys_[0]) - static_cast<float>(moveKeys_[1])};
    if (touchOn) move += touch_.stick();
    // SDL's stick y grows downwards, while forward is positive here.
    move += Vec2(padMove.x, -padMove.y);
    const float len = glm::length(move);
    // Only longer moves are shortened, so a stick pushed half-way stays slow and a zero move is
    // never divided.
    in.move = len > 1 ? move / len : move;

    // Look: yaw right and pitch up are positive. Nothing piles up while nobody can look.
    Vec2 lookDeg = play.captured ? mouseLook_ * mouseDegreesPerPixel(sensitivity) : Vec2{0};
    // Taken even when touch is off, so old swipes cannot turn the view once it is on again.
    const Vec2 touchPx = touch_.takeLookPixels();
    if (touchOn) lookDeg += touchPx * touchDegreesPerPixel(sensitivity, screen.y);
    // A stick gives a speed, so it is scaled by time, unlike mouse and touch travel: a full push
    // at 3.5 turns 175 degrees a second, or 3.5 degrees in 0.02 s.
    lookDeg += padLook * (sensitivityOr(sensitivity) * 50.0f * realDelta);
    // Mouse, touch and stick all count y downwards, so one flip serves the three. The gyro's pitch
    // is already positive upwards and is kept out of it.
    lookDeg.y = -lookDeg.y;
    mouseLook_ = {0, 0};
    const Vec2 gyroDeg = gyroTurn(realDelta);
    if (play.open && lookAllowed) {
        // Added rather than set, so turning still waiting in `in` from an earlier call is not
        // lost.
        in.lookDelta += lookDeg;
        in.steadyLook += gyroDeg;
    } else {
        in.lookDelta = in.steadyLook = {0, 0};
    }
}

// Forgets all that is held, pending or dragged, as if every button and finger were lifted; input()
// follows at the next apply(). padTrigger_ is left alone, so a trigger kept pulled throughout does
// not count as a new press.
void InputDevices::releaseAll() {
    keys_.fill(false);
    mouse_.fill(false);
    pad_.fill(false);
    edges_.fill(false);
    for (bool& k : moveKeys_) k = false;
    mouseLook_ = {0, 0};
    touch_.clear();
    editor_.clear();
    uiFingers_.clear();
    ui_.cancelPointers();
}

}  // namespace sf
