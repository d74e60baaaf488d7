/*
 * Binds the widgets' fields by name and holds the rules for changing their values from code. A
 * setter first clamps or cuts the new value where the widget has a limit, returns if nothing
 * changed, stores it and only then runs the callbacks. Names bound to a private field reach it
 * directly, past these setters. Handlers walk a copy of their call list, so a call that edits the
 * list does not disturb the loop.
 */
#include "engine/widgets.h"

#include <algorithm>

namespace sf {

void RectTransform::bind(Binder<RectTransform>& b) {
    b.field("anchorMin", &RectTransform::anchorMin);
    b.field("anchorMax", &RectTransform::anchorMax);
    b.field("pivot", &RectTransform::pivot);
    b.field("anchoredPosition", &RectTransform::anchoredPosition);
    b.field("sizeDelta", &RectTransform::sizeDelta);
}

void Canvas::bind(Binder<Canvas>& b) {
    b.field("referenceResolution", &Canvas::referenceResolution);
    b.field("sortOrder", &Canvas::sortOrder);
}

void Text::bind(Binder<Text>& b) {
    b.field("text", &Text::text);
    b.field("color", &Text::color);
    b.field("fontSize", &Text::fontSize);
    b.field("bold", &Text::bold);
    b.field("alignment", &Text::alignment);
    b.field("font", &Text::font);
}

void Image::setFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

void Image::bind(Binder<Image>& b) {
    b.field("color", &Image::color);
    b.field("sprite", &Image::sprite);
    b.field("fillMethod", &Image::fillMethod);
    // Bound to the raw field, so a write by name skips the clamp in setFillAmount: 1.5 is stored
    // as it is, and fillAmount() reads it as 1.
    b.field("fillAmount", &Image::fillAmount_);
    b.field("raycastTarget", &Image::raycastTarget);
}

bool Button::canBeClicked() const { return interactable && isActiveAndEnabled(); }

bool Button::click() {
    if (!canBeClicked()) return false;
    const CallList calls = onClick;  // a call may destroy this button
    for (const BoundCall& c : calls) c.invoke();
    return true;
}

void Button::bind(Binder<Button>& b) {
    b.field("interactable", &Button::interactable);
    b.field("onClick", &Button::onClick);
}

void Toggle::setIsOn(bool on) {
    // Setting the present state runs nothing, so a callback that sets the same value again does
    // not loop.
    if (on == isOn_) return;
    isOn_ = on;
    const CallList calls = onValueChanged;
    for (const BoundCall& c : calls) c.invoke(Value(on));
}

void Toggle::bind(Binder<Toggle>& b) {
    b.field("interactable", &Toggle::interactable);
    b.field("isOn", &Toggle::isOn_);
    b.field("onValueChanged", &Toggle::onValueChanged);
}

// std::clamp requires minValue <= maxValue, so the range must be in order before a value is set.
void Slider::setValueWithoutNotify(float v) { value_ = std::clamp(v, minValue, maxValue); }

void Slider::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    // Compared after the clamp: a slider already at its maximum of 1 and set to 5 stays at 1 and
    // runs no callbacks.
    if (value_ == before) return;
    const CallList calls = onValueChanged;
    for (const BoundCall& c : calls) c.invoke(Value(value_));
}

void Slider::bind(Binder<Slider>& b) {
    b.field("minValue", &Slider::minValue);
    b.field("maxValue", &Slider::maxValue);
    b.field("value", &Slider::value_);
    b.field("interactable", &Slider::interactable);
    b.field("onValueChanged", &Slider::onValueChanged);
}

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx, so the top two bits decide: 0xA9 & 0xC0 is
// 0x80, while the lead byte 0xC3 gives 0xC0.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

// Takes bytes off the end up to and including the first that is not a continuation byte. For the
// two bytes C3 A9, A9 goes first, then C3 ends the loop. An empty string stays empty.
void popUtf8(std::string& s) {
    while (!s.empty()) {
        const char c = s.back();
        s.pop_back();
        if (!isContinuation(c)) break;  // stop after the lead byte
    }
}

// The result can be shorter than the limit: a one-byte letter followed by a two-byte one, cut to 2
// bytes, leaves only the first letter.
void truncateUtf8(std::string& s, size_t maxBytes) {
    while (s.size() > maxBytes) popUtf8(s);
}

void InputField::setText(std::string t) {
    // The cut comes before the comparison, so typing past a full field changes nothing and runs no
    // callbacks: with limit 3, "abcd" becomes "abc" and equals the old text. A negative limit
    // counts as none and never reaches the cast to size_t.
    if (characterLimit > 0) truncateUtf8(t, static_cast<size_t>(characterLimit));
    if (t == text_) return;
    text_ = std::move(t);
    const CallList calls = onValueChanged;
    for (const BoundCall& c : calls) c.invoke(Value(text_));
}

// Runs the calls with the current text whether or not it changed during the edit.
void InputField::endEdit() {
    const CallList calls = onEndEdit;
    for (const BoundCall& c : calls) c.invoke(Value(text_));
}

void InputField::bind(Binder<InputField>& b) {
    b.field("text", &InputField::text_);
    b.field("interactable", &InputField::interactable);
    b.field("characterLimit", &InputField::characterLimit);
    b.field("focusOnOpen", &InputField::focusOnOpen);
    b.field("onValueChanged", &InputField::onValueChanged);
    b.field("onEndEdit", &InputField::onEndEdit);
}

bool BackAction::goBack() {
    if (!isActiveAndEnabled()) return false;
    const CallList calls = onBack;  // a call may close the panel this sits on
    for (const BoundCall& c : calls) c.invoke();
    return true;
}

void BackAction::bind(Binder<BackAction>& b) { b.field("onBack", &BackAction::onBack); }

void TextMesh::bind(Binder<TextMesh>& b) {
    b.field("text", &TextMesh::text);
    b.field("color", &TextMesh::color);
    b.field("characterSize", &TextMesh::characterSize);
    b.field("fontSize", &TextMesh::fontSize);
}

void registerWidgetTypes(TypeRegistry& r) {
    r.add<RectTransform, Component>("RectTransform");
    r.add<Canvas, Component>("Canvas");
    r.add<Text, Component>("Text");
    r.add<Image, Component>("Image");
    r.add<Button, Component>("Button");
    r.add<Toggle, Component>("Toggle");
    r.add<Slider, Component>("Slider");
    r.add<InputField, Component>("InputField");
    r.add<TextMesh, Component>("TextMesh");
    r.add<BackAction, Component>("BackAction");
}

}  // namespace sf
