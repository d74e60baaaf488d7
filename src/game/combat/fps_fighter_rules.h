#pragma once
// The game's rules inside the FPS kit's character damage receiver: hit points by level and the
// game mode read at each activation, the over-head bar and floating number after every hit, and
// the death methods that scenes bind to the fighter's death event (remains, replacement model,
// kill report, removal).
namespace sf {
class TypeRegistry;
}

namespace game {
// Adds the operations to the receiver's type and attaches the rules to its hooks (once).
void attachFpsFighterRules(sf::TypeRegistry& r);
// The game mode is read this long after each activation.
inline constexpr float kModeReadDelay = 1.0f;
}  // namespace game
