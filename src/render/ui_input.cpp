/*
 * Turns pointer and keyboard events into actions on widgets. A press is stored per pointer with
 * the widget it landed on, and moves and the release look that entry up; a button, toggle or field
 * acts on release, a slider from the press on. Typed text goes to the one field in focus_. Whether
 * a widget is usable is tested again at the moment of acting, since that can change during a
 * press.
 */
#include "render/ui_input.h"

#include <algorithm>

namespace sf {

// Null gives false, which is why focus(nullptr) just drops the current focus.
bool usableWidget(const Component* c) {
    if (!c || !c->isActiveAndEnabled()) return false;
    if (auto* b = dynamic_cast<const Button*>(c)) return b->interactable;
    if (auto* t = dynamic_cast<const Toggle*>(c)) return t->interactable;
    if (auto* s = dynamic_cast<const Slider*>(c)) return s->interactable;
    if (auto* f = dynamic_cast<const InputField*>(c)) return f->interactable;
    return false;
}

namespace {

const UiNode* nodeOf(const std::vector<UiNode>& nodes, const Component* c) {
    for (const UiNode& n : nodes)
        if (n.object == &c->gameObject()) return &n;
    return nullptr;
}

Component* widgetAt(const std::vector<UiNode>& nodes, Vec2 p) {
    const UiNode* n = hitTest(nodes, p);
    return n ? n->widget : nullptr;
}
}  // namespace

bool UiInput::pointerDown(int64_t pointer, Vec2 p, const std::vector<UiNode>& nodes) {
    Component* w = widgetAt(nodes, p);
    if (focus_ && w != focus_.get()) unfocus();
    if (!w) return false;
    // A widget that is not interactable gets an entry too, so the press is used up; pointerUp then
    // declines to act on it.
    pressed_[pointer] = Press{w, true};
    if (auto* s = dynamic_cast<Slider*>(w); s && usableWidget(s)) dragSlider(*s, p, nodes);
    return true;
}

void UiInput::pointerMove(int64_t pointer, Vec2 p, const std::vector<UiNode>& nodes) {
    auto it = pressed_.find(pointer);
    if (it == pressed_.end()) return;
    Component* w = it->second.widget.get();
    if (!w) return;
    it->second.over = widgetAt(nodes, p) == w;
    if (auto* s = dynamic_cast<Slider*>(w); s && usableWidget(s)) dragSlider(*s, p, nodes);
}

void UiInput::pointerUp(int64_t pointer, Vec2 p, const std::vector<UiNode>& nodes) {
    auto it = pressed_.find(pointer);
    if (it == pressed_.end()) return;
    // The widget is copied out because erase destroys the entry, and erasing first means code run
    // by the click no longer finds this pointer pressed.
    const Ref<Component> held = it->second.widget;
    pressed_.erase(it);
    Component* w = held.get();
    if (!w || widgetAt(nodes, p) != w || !usableWidget(w)) return;
    if (auto* b = dynamic_cast<Button*>(w)) b->click();
    else if (auto* t = dynamic_cast<Toggle*>(w)) t->setIsOn(!t->isOn());
    else if (auto* f = dynamic_cast<InputField*>(w)) focus_ = f;
}

void UiInput::dragSlider(Slider& s, Vec2 p, const std::vector<UiNode>& nodes) {
    const UiNode* n = nodeOf(nodes, &s);
    if (!n || n->size.x <= 0) return;
    // With a width of 200 and a range of 0 to 10, a pointer at local x 50 gives t = 0.25 and the
    // value 2.5; beyond either end the value stays at that end.
    const float t = std::clamp(n->toLocal(p).x / n->size.x, 0.0f, 1.0f);
    s.setValue(s.minValue + (s.maxValue - s.minValue) * t);
}

void UiInput::textInput(std::string_view utf8) {
    InputField* f = focused();
    if (!f || !usableWidget(f)) return;
    std::string t = f->text();
    t.append(utf8);
    f->setText(std::move(t));  // the field keeps to its limit
}

void UiInput::backspace() {
    InputField* f = focused();
    if (!f || !usableWidget(f) || f->text().empty()) return;
    std::string t = f->text();
    popUtf8(t);
    f->setText(std::move(t));
}

void UiInput::submit() { unfocus(); }

void UiInput::focus(InputField* f) {
    if (focus_.get() == f) return;
    unfocus();
    if (usableWidget(f)) focus_ = f;
}

void UiInput::unfocus() {
    if (InputField* f = focused()) {
        // Cleared before endEdit, so a call back into unfocus from there does not end the same
        // edit again.
        focus_.reset();
        f->endEdit();
    }
    focus_.reset();
}

void UiInput::focusOpenedFields(const std::vector<UiNode>& nodes) {
    std::vector<const Component*> open;
    for (const UiNode& n : nodes) {
        auto* f = dynamic_cast<InputField*>(n.widget);
        // Child nodes inherit the field as their widget; comparing objects keeps only the field's
        // own node.
        if (!f || !f->focusOnOpen || &f->gameObject() != n.object || !usableWidget(f)) continue;
        open.push_back(f);
        if (!focused() && std::find(openFields_.begin(), openFields_.end(), f) == openFields_.end()) focus(f);
    }
    // Fields passed over because another had the focus are remembered too, so they do not grab it
    // later while they stay open.
    openFields_ = std::move(open);
}

bool UiInput::isPressed(const Component* widget) const {
    for (auto& [_, press] : pressed_)
        if (press.widget.get() == widget && press.over) return true;
    return false;
}

}  // namespace sf
