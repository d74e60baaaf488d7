#pragma once
// The balance report of many autoplay runs: per mode a markdown table of win rate, time to win,
// damage taken, shots and hit rate by environment, level and skill, and an SVG chart of the win
// rates beside it.
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_run.h"

namespace sf {

struct RunRecord {
    LevelRun run;
    RunResult result;
};

struct LevelSummary {
    PlayMode mode = PlayMode::Classic;
    int environment = 1;
    int level = 0;
    std::string skill;
    int runs = 0;
    int wins = 0;
    float winSeconds = 0;  // mean over the wins
    float damageTaken = 0;
    float shots = 0;
    float hitRate = 0;     // hits over shots, all runs together
    float winRate() const { return runs ? static_cast<float>(wins) / static_cast<float>(runs) : 0; }
};

// One summary per mode, environment, level and skill, in that order.
std::vector<LevelSummary> summarise(const std::vector<RunRecord>& records);
std::string markdownReport(const std::vector<LevelSummary>& rows, const std::string& howMade);
std::string winRateChart(const std::vector<LevelSummary>& rows, PlayMode mode);
// Writes balance.md and one chart per mode that has runs into `folder`; returns the files written.
std::vector<std::filesystem::path> writeReport(const std::filesystem::path& folder,
                                               const std::vector<RunRecord>& records, const std::string& howMade);

}  // namespace sf
