#pragma once
// Menus without a pointer: arrows, Tab, a controller's d-pad or stick move a visible focus among the
// widgets a player could press now (not those under a dialog), Enter or A activates the focused one,
// Escape or B runs the screen's BackAction. A focused slider takes left and right as its own steps.
#include <vector>

#include "engine/widgets.h"
#include "render/ui_input.h"
#include "render/ui_layout.h"

namespace sf {

enum class NavCommand { Up, Down, Left, Right, Next, Previous, Activate, Back };

class UiNavigation {
public:
    // Carries out the command on the UI as it is now; false when nothing on screen took it (no
    // widget to focus, no BackAction), so the key can still mean something else.
    bool command(NavCommand c, const std::vector<UiNode>& nodes, UiInput& input);
    // The focused widget while the focus is shown (after a key or button; a pointer hides it).
    Component* focused() const { return shown_ ? focus_.get() : nullptr; }
    void hide() { shown_ = false; }

private:
    bool move(NavCommand c, const std::vector<UiNode>& nodes);
    Ref<Component> focus_;
    bool shown_ = false;
};

// The widgets a pointer could reach now, in drawing order: usable, on top at their centre and, while
// a panel with a BackAction is up, inside the topmost such panel.
std::vector<const UiNode*> reachableWidgets(const std::vector<UiNode>& nodes);

}  // namespace sf
