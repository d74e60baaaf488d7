#pragma once
// The user-interface widgets as scene data: the window draws them, players and scenarios use them.
#include <string>

#include "engine/assets.h"
#include "engine/behaviour.h"

namespace sf {

// Placement of a UI object inside its parent rectangle (anchors 0..1, offsets in reference pixels).
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0}, sizeDelta{100, 100};
    static void bind(Binder<RectTransform>& b);
};

// The root of a UI tree; reference resolution 1920x1080 scaled to the screen's height.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1920, 1080};
    int sortOrder = 0;
    static void bind(Binder<Canvas>& b);
};

class Text : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    int fontSize = 32;
    bool bold = false;
    std::string alignment = "center";  // left, center, right
    const Font* font = nullptr;
    static void bind(Binder<Text>& b);
};

class Image : public Component {
public:
    Color color{1, 1, 1, 1};
    const Sprite* sprite = nullptr;
    std::string fillMethod = "none";  // none, horizontal, vertical, radial
    bool raycastTarget = true;

    // Always within 0..1, also when content or a scenario wrote the field directly.
    float fillAmount() const { return fillAmount_ < 0 ? 0 : fillAmount_ > 1 ? 1 : fillAmount_; }
    void setFillAmount(float f);  // kept within 0..1
    static void bind(Binder<Image>& b);

private:
    float fillAmount_ = 1;
};

class Button : public Component {
public:
    bool interactable = true;
    CallList onClick;
    // Runs the bound calls as a press does; false (and nothing runs) unless it can be pressed.
    bool click();
    bool canBeClicked() const;
    static void bind(Binder<Button>& b);
};

class Toggle : public Component {
public:
    bool interactable = true;
    CallList onValueChanged;
    bool isOn() const { return isOn_; }
    void setIsOn(bool on);             // runs the callbacks when the value changes
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }
    static void bind(Binder<Toggle>& b);

private:
    bool isOn_ = false;
};

class Slider : public Component {
public:
    float minValue = 0, maxValue = 1;
    bool interactable = true;
    CallList onValueChanged;
    float value() const { return value_; }
    void setValue(float v);            // clamped to min..max; runs the callbacks when it changes
    void setValueWithoutNotify(float v);
    static void bind(Binder<Slider>& b);

private:
    float value_ = 0;
};

class InputField : public Component {
public:
    bool interactable = true;
    int characterLimit = 0;  // in bytes of UTF-8, cut at whole characters; 0: no limit
    bool focusOnOpen = false;  // takes the keyboard as it comes on screen, so a player can type at once
    CallList onValueChanged, onEndEdit;
    const std::string& text() const { return text_; }
    void setText(std::string t);  // cut to the limit by whole characters; runs onValueChanged when it changes
    void endEdit();               // runs onEndEdit
    static void bind(Binder<InputField>& b);

private:
    std::string text_;
};

// What "back" (Escape, a controller's B) does on the screen it sits on: the topmost active one
// runs its calls, e.g. closing a panel, or on the main menu asking whether to quit.
class BackAction : public Component {
public:
    CallList onBack;
    // Runs the calls; false (and nothing runs) unless it is active and enabled.
    bool goBack();
    static void bind(Binder<BackAction>& b);
};

// Text drawn in the world, facing the camera (floating numbers).
class TextMesh : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float characterSize = 0.1f;
    int fontSize = 48;
    static void bind(Binder<TextMesh>& b);
};

// UTF-8 helpers for typed text, safe on any bytes: stray continuation bytes go with the character before.
// Removes the last character.
void popUtf8(std::string& s);
// Cuts whole characters off the end until at most `maxBytes` remain.
void truncateUtf8(std::string& s, size_t maxBytes);

void registerWidgetTypes(TypeRegistry& r);

}  // namespace sf
