#pragma once
// The auto-shoot switch of the level play: a persistent setting ("AutoShot") mirrored in the
// running level's `autoShootEnabled`, which the weapon in hand consults every frame.
namespace game {

class GameManager;

// Bound to the auto-shoot toggle: stores the setting and switches the running level.
void AutoFiring(GameManager& gm, bool value);
// Whether the weapon in hand may fire by itself now (false with no running level).
bool autoShootOn();

}  // namespace game
