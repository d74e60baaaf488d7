#pragma once
// Lets the scenario commands `damage` and `kill` hand a player's shot to tactical fighters too:
// `damage` first looks for one (anything else goes on to the hooks installed before), `kill`
// joins the first-person kit's list of fighter kinds.
namespace sf {
void extendGameplayHooksForTacticalFighters();
}  // namespace sf
