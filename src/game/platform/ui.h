#pragma once
// What the game uses of the user interface: texts, images, buttons, toggles, sliders, input fields.
#include <string>

#include "engine/widgets.h"

namespace game {
// A number as the shop and the final score show it, after one leading blank (" 250"); built up
// rather than added to a literal, which GCC 12 misreads as an overlapping copy.
inline std::string blankThen(int n) {
    std::string s(1, ' ');
    s += std::to_string(n);
    return s;
}

using sf::Button;
using sf::Image;
using sf::InputField;
using sf::Slider;
using sf::Sprite;
using sf::Text;
using sf::TextMesh;
using sf::Toggle;
}  // namespace game
