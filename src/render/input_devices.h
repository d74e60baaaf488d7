#pragma once
// Keyboard, mouse, touch fingers and game controllers, read from SDL events and written into the
// engine's input state once per frame. Pointers go to the UI first; while the play screen is open
// fingers drive the on-screen touch controls and controllers play, and while the mouse is also
// captured it looks and fires.
#include <SDL.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/input.h"
#include "render/gyro.h"
#include "render/touch_controls.h"
#include "render/touch_layout_editor.h"
#include "render/ui_input.h"
#include "render/ui_navigation.h"

namespace sf {

// What the play screen lets the devices do this frame.
struct PlayControls {
    bool open = false;      // the play screen is up with nothing over it: touch controls and controllers play
    bool captured = false;  // the mouse is captured as well: it looks and fires instead of pointing
};

class InputDevices {
public:
    InputDevices();
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // `layout` gives the UI as it is on screen now (built only when a pointer needs it);
    // `pixelsPerPoint` converts window coordinates to drawable pixels.
    using LayoutFn = std::function<const std::vector<UiNode>&()>;
    void handle(const SDL_Event& e, const LayoutFn& layout, Vec2 screen, float pixelsPerPoint, PlayControls play);
    // Writes this frame's controls into sf::input(); `lookAllowed` is false while the game is paused.
    void apply(float realDelta, PlayControls play, bool lookAllowed, float sensitivity, Vec2 screen);
    // Lets go of everything held (the window lost focus).
    void releaseAll();

    UiInput& ui() { return ui_; }
    const UiNavigation& navigation() const { return nav_; }
    const TouchControls& touch() const { return touch_; }
    // The last thing used was a touch screen (the on-screen controls are shown).
    bool touchInUse() const { return touchInUse_; }
    void setTouchControlsEnabled(bool on) { touchEnabled_ = on; }
    size_t controllerCount() const { return pads_.size(); }
    // A short rumble on every controller that has one.
    void rumble(float strength, int milliseconds);
    // Gyro aim reads this source from now on (tests feed their own rates).
    void setGyroSource(std::unique_ptr<GyroSource> source);

private:
    using Held = std::array<bool, static_cast<size_t>(Action::Count)>;
    void setKey(SDL_Scancode sc, bool down);
    void openController(int deviceIndex);
    // Menu keys and controller buttons outside play; false when the menu did not take them.
    bool navigate(NavCommand c, const LayoutFn& layout);
    bool navigateWithKey(const SDL_KeyboardEvent& k, const LayoutFn& layout);
    // A press outside play: the UI's widgets first, then the touch layout editor while it is open.
    bool pointerDown(int64_t pointer, Vec2 pixels, const LayoutFn& layout, Vec2 screen);
    // Degrees to turn for the device's turning over `realDelta` (yaw right, pitch up positive).
    Vec2 gyroTurn(float realDelta);
    Held keys_{}, mouse_{}, pad_{}, edges_{};
    bool moveKeys_[4] = {};  // forward, back, left, right
    Vec2 mouseLook_{0};
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    bool padTrigger_[2] = {};
    TouchControls touch_;
    TouchLayoutEditor editor_;
    std::unique_ptr<GyroSource> gyro_;
    UiInput ui_;
    UiNavigation nav_;
    int stickNav_[2] = {};  // the left stick's last menu direction per axis (-1, 0, 1)
    std::map<SDL_FingerID, bool> uiFingers_;  // fingers that went to the UI, for their whole contact
    bool touchInUse_ = false, touchEnabled_ = true;
};

// Look speed: degrees per mouse pixel for a sensitivity setting (3.5 when unset).
float mouseDegreesPerPixel(float sensitivity);
float touchDegreesPerPixel(float sensitivity, float screenHeight);

}  // namespace sf
