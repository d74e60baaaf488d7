#include "app/scenario_runner.h"

#include <fstream>
#include <optional>

#include "app/game.h"
#include "engine/temp_folder.h"

namespace sf {

namespace fs = std::filesystem;

ScenarioRunner::ScenarioRunner(Game& game, std::ostream& out, ScenarioOptions options)
    : game_(game), out_(out), options_(std::move(options)), session_(game, out) {}

void ScenarioRunner::fail(int line, const std::string& message) {
    ++failed_;
    out_ << file_ << ":" << line << ": " << message << "\n";
    out_.flush();
}

void ScenarioRunner::runFile(const fs::path& file) {
    file_ = file.string();
    std::ifstream in(file);
    if (!in) {
        fail(0, "cannot read the scenario file");
        return;
    }
    std::optional<TempFolder> scratch;
    if (options_.dataDir.empty()) scratch.emplace("steelfall-scenario");
    const fs::path dataDir = scratch ? scratch->path() : options_.dataDir;
    fs::create_directories(dataDir);
    std::ofstream(dataDir / kScenarioMarkerFile) << "saved state here is emptied by every scenario file\n";
    // A given data folder is emptied of the game's own files, so that every file starts afresh.
    game_.restart(dataDir, options_.seed, !options_.dataDir.empty());
    session_.fps = 60;

    std::string text;
    int lineNo = 0;
    std::vector<std::string> tokens;
    while (std::getline(in, text)) {
        ++lineNo;
        std::string err;
        if (!tokenizeScenarioLine(text, tokens, err)) {
            fail(lineNo, "syntax error: " + err);
            break;
        }
        if (tokens.empty()) continue;
        session_.notePrefix = file_ + ":" + std::to_string(lineNo) + ": ";
        const LineOutcome outcome = runScenarioLine(session_, tokens);
        if (outcome.kind == LineOutcome::Kind::CheckHeld) ++passed_;
        else if (outcome.kind != LineOutcome::Kind::Done) fail(lineNo, outcome.message);
        if (outcome.kind == LineOutcome::Kind::Failed) break;
    }
    game_.engine().reset();
}

int ScenarioRunner::finish() {
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    out_.flush();
    return failed_ == 0 ? 0 : 1;
}

}  // namespace sf
