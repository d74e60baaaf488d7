#pragma once
// Hooks through which the player's kit lets scenarios and the console act in play (look, aim,
// damage, kill). Empty hooks mean the running game has no such thing yet.
#include <functional>
#include <string>

namespace sf {

class GameObject;

struct GameplayHooks {
    std::function<bool(float yaw, float pitch, std::string& error)> look;
    std::function<bool(GameObject& target, std::string& error)> aim;
    // A player's shot of `amount` through the target's damage receiver (head: on its head part).
    std::function<bool(GameObject& target, float amount, bool head, std::string& error)> damage;
    std::function<bool(GameObject* target /* nullptr: every live fighter */, bool head, std::string& error)> kill;
};

GameplayHooks& gameplayHooks();

}  // namespace sf
