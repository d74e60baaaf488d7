#pragma once
// The auto-shoot switch of the level play: a persistent setting ("AutoShot") mirrored in the
// running level's `autoShootEnabled`, which the weapon in hand consults every frame.
namespace game {

class GameManager;

// Bound to the auto-shoot toggle: stores the setting and switches the running level. The weapon in
// hand reads `autoShootEnabled` through the kit's auto-fire hook (attached with the level play's
// kit hooks).
void AutoFiring(GameManager& gm, bool value);

}  // namespace game
