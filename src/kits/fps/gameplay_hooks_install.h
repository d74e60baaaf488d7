#pragma once
// Lets scenarios and the console act through the kit: turn the player's view, aim, and hand out
// damage and kills the way a player's shot does.
namespace sf {
class FpsPlayer;
class GameObject;

// Sets gameplayHooks().look, .aim, .damage and .kill.
void installFpsGameplayHooks();
// The player of the running scene: the first live FpsPlayer active in the scene, or nullptr.
FpsPlayer* findPlayer();
}  // namespace sf
