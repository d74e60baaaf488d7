#pragma once
// The scenario language as one table: every command and every check with its name, its usage and
// its handler. The scenario runner and the developer console both run lines through it.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

class Game;

// What a line runs against: the game, where dumps go, and the frame rate of real time.
struct ScenarioSession {
    ScenarioSession(Game& game, std::ostream& out) : game(game), out(out) {}
    Game& game;
    std::ostream& out;
    std::string notePrefix;  // before a note that is no failure ("FILE:LINE: ")
    float fps = 60;

    // More frames than this in one line is a mistake in the scenario, refused rather than run
    // for hours (or, past what an int holds, wrapped to none at all).
    static constexpr int kMaxFrames = 1'000'000;

    void runFrames(int n);
    void runSeconds(double seconds);
    // The frames in that many seconds; a ScenarioError for a negative or too long a time.
    int framesFor(double seconds) const;
};

// A line's tokens from `first` on: [0] is the command's or check's name.
class ScenarioArgs {
public:
    ScenarioArgs(const std::vector<std::string>& tokens, size_t first) : tokens_(tokens), first_(first) {}
    size_t size() const { return tokens_.size() - first_; }
    const std::string& operator[](size_t k) const { return tokens_[first_ + k]; }
    // A ScenarioError "usage: USAGE" unless there are at least n tokens.
    void need(size_t n, const char* usage) const;
    const std::string& arg(size_t k, const char* usage) const;
    // The tolerance at k if given, else the default one.
    float tolerance(size_t k) const;
    const std::vector<std::string>& line() const { return tokens_; }

private:
    const std::vector<std::string>& tokens_;
    size_t first_;
};

struct CheckOutcome {
    bool holds = false;
    std::string found;  // "expected ..., found ..."
};

using CommandHandler = void (*)(ScenarioSession&, const ScenarioArgs&);
using CheckHandler = CheckOutcome (*)(ScenarioSession&, const ScenarioArgs&);

struct ScenarioEntry {
    enum class Kind { Command, Check };
    Kind kind;
    const char* name;
    const char* usage;  // its forms, " / " between them
    CommandHandler run = nullptr;
    CheckHandler check = nullptr;
    bool runsFrames = false;  // takes game time the line gives (wait, frames, until, press, move)
};

const std::vector<ScenarioEntry>& scenarioLanguage();
const ScenarioEntry* findScenarioEntry(ScenarioEntry::Kind kind, std::string_view name);
// The forms of an entry's usage, one per element.
std::vector<std::string> usageForms(const ScenarioEntry& entry);
// The table as help text: name and usage of each command, then of each check.
void printScenarioLanguage(std::ostream& out);

struct LineOutcome {
    enum class Kind { Done, CheckHeld, CheckFailed, Failed };
    Kind kind = Kind::Done;
    std::string message;  // CheckFailed: what was found; Failed: why the line could not be carried out
};

// Runs one tokenized, non-empty line. `expect CHECK ...` runs a check; anything else a command.
LineOutcome runScenarioLine(ScenarioSession& session, const std::vector<std::string>& tokens);

// Splits a line into tokens: blanks separate, "double quotes" group (with \" and \\), a # that starts a
// token starts a comment (one inside a token, as in Type#k, is part of it).
bool tokenizeScenarioLine(const std::string& line, std::vector<std::string>& tokens, std::string& error);

}  // namespace sf
