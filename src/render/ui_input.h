#pragma once
// Pointers (the mouse, each touch finger) on the UI: the topmost widget under a press gets it, a
// button clicks when released over it, a toggle flips, a slider follows the drag, an input field
// takes the keyboard's text until Enter or a press elsewhere.
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "engine/widgets.h"
#include "render/ui_layout.h"

namespace sf {

// A button, toggle, slider or input field that is active, enabled and interactable.
bool usableWidget(const Component* c);

class UiInput {
public:
    static constexpr int64_t kMouse = -1;

    // A press at `pixels`; true when a widget (interactable or not) took it, so it is not also a shot.
    bool pointerDown(int64_t pointer, Vec2 pixels, const std::vector<UiNode>& nodes);
    void pointerMove(int64_t pointer, Vec2 pixels, const std::vector<UiNode>& nodes);
    void pointerUp(int64_t pointer, Vec2 pixels, const std::vector<UiNode>& nodes);
    // Forgets every pointer (focus lost, scene changed).
    void cancelPointers() { pressed_.clear(); }

    // Keyboard for the focused input field.
    void textInput(std::string_view utf8);
    void backspace();
    void submit();  // Enter: ends the edit
    // Gives the keyboard to a field, as a click on it does (menu navigation).
    void focus(InputField* f);
    InputField* focused() const { return static_cast<InputField*>(focus_.get()); }
    // Drops the focus, ending the edit (a press elsewhere, Escape).
    void unfocus();
    // Called with each frame's UI: a field with focusOnOpen that was not on screen the frame before
    // takes the keyboard, unless another field has it. Once per opening, so Enter can still leave it.
    void focusOpenedFields(const std::vector<UiNode>& nodes);

    // Drawn pressed: held by a pointer that is still over it.
    bool isPressed(const Component* widget) const;
    bool takesPointer(int64_t pointer) const { return pressed_.count(pointer) != 0; }

private:
    struct Press {
        Ref<Component> widget;
        bool over = true;
    };
    void dragSlider(Slider& s, Vec2 pixels, const std::vector<UiNode>& nodes);
    std::map<int64_t, Press> pressed_;
    Ref<Component> focus_;
    std::vector<const Component*> openFields_;  // focusOnOpen fields on screen last frame, compared only
};


}  // namespace sf
