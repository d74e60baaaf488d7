#pragma once
// The team-deathmatch rules inside the kit's fighters and player: a bot's death scores, leaves its
// body and brings it straight back at its respawn point; the player's death scores and starts the
// respawn after 4 s of real time.
namespace game {
// Attaches the rules to the kit's hooks; once per process.
void attachTeamMatchRules();
// Seconds of real time a killed player waits before respawning.
inline constexpr float kRespawnWait = 4.0f;
}  // namespace game
