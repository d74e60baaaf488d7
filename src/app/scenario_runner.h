#pragma once
// Runs scenario files against the real game, headless: each file from a fresh start, one line per
// failure ("FILE:LINE: what was expected, what was found"), then "N passed, M failed".
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/scenario_language.h"

namespace sf {

class Game;

// Marks a data folder that scenario runs own (and may empty at the start of each file).
inline constexpr const char* kScenarioMarkerFile = ".steelfall-scenarios";

struct ScenarioOptions {
    std::filesystem::path dataDir;  // empty: a fresh temporary folder per file
    uint64_t seed = 1;
};

class ScenarioRunner {
public:
    ScenarioRunner(Game& game, std::ostream& out, ScenarioOptions options);

    // Runs one file from a fresh start; failures are printed as they happen.
    void runFile(const std::filesystem::path& file);
    // Prints the closing line; the exit status is 0 when nothing failed.
    int finish();

    int passed() const { return passed_; }
    int failed() const { return failed_; }

private:
    void fail(int line, const std::string& message);

    Game& game_;
    std::ostream& out_;
    ScenarioOptions options_;
    ScenarioSession session_;
    std::string file_;
    int passed_ = 0, failed_ = 0;
};


}  // namespace sf
