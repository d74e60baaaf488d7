#pragma once
// Lets scenarios and the console act through the kit: turn the player's view, aim, and hand out
// damage and kills the way a player's shot does.
#include <functional>
#include <vector>

namespace sf {
class FpsPlayer;
class GameObject;

// Sets gameplayHooks().look, .aim, .damage and .kill.
void installFpsGameplayHooks();
// The player of the running scene: the first live FpsPlayer active in the scene, or nullptr.
FpsPlayer* findPlayer();

// Fighters of another kit, so that `kill all` and `kill REF` reach them too.
struct FighterKind {
    // Every live fighter of that kind in the scene.
    std::function<std::vector<GameObject*>()> live;
    // Kills the fighter `target` belongs to, as the player's shot (on the head if asked); false
    // when `target` is not one of them.
    std::function<bool(GameObject& target, bool head)> kill;
};
void addFighterKind(FighterKind kind);
}  // namespace sf
