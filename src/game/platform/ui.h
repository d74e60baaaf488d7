#pragma once
// What the game uses of the user interface: texts, images, buttons, toggles, sliders, input fields.
#include "engine/widgets.h"

namespace game {
using sf::Button;
using sf::Image;
using sf::InputField;
using sf::Slider;
using sf::Sprite;
using sf::Text;
using sf::TextMesh;
using sf::Toggle;
}  // namespace game
