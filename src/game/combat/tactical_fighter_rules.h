#pragma once
// The game's rules inside the tactical-AI kit: hit points by level, the over-head and
// player-facing bars at each hit, the dropped gun and the once-only death feedback, and what the
// fighters' own guns do to the player.
namespace game {
// Attaches the rules to the kit's hooks (once per process).
void attachTacticalFighterRules();
}  // namespace game
