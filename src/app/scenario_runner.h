#pragma once
// Runs scenario files against the real game, headless: each file from a fresh start, one line per
// failure ("FILE:LINE: what was expected, what was found"), then "N passed, M failed".
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/gameplay_hooks.h"
#include "engine/value.h"

namespace sf {

class Game;
class Component;
class GameObject;
struct TypeInfo;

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
    struct Target {
        GameObject* object = nullptr;
        Component* component = nullptr;
    };
    struct Failure {
        std::string message;
    };

    bool execute(const std::vector<std::string>& tokens, int line);
    bool check(const std::vector<std::string>& t, size_t from, std::string& found, bool& holds);
    Target resolve(const std::string& ref);
    Component* componentOf(const Target& t, const std::vector<const char*>& typeNames);
    Component* requireWidget(const std::string& ref, const std::vector<const char*>& typeNames, const char* what);
    void runFrames(int n);
    void runSeconds(double seconds);
    void fail(int line, const std::string& message);
    void dump(const std::string& what);

    Game& game_;
    std::ostream& out_;
    ScenarioOptions options_;
    std::string file_;
    float fps_ = 60;
    int passed_ = 0, failed_ = 0;
    size_t eventsFrom_ = 0, soundsFrom_ = 0, logFrom_ = 0;
};

// Splits a line into tokens: blanks separate, "double quotes" group (with \" and \\), a # that starts a
// token starts a comment (one inside a token, as in Type#k, is part of it).
bool tokenizeScenarioLine(const std::string& line, std::vector<std::string>& tokens, std::string& error);

}  // namespace sf
