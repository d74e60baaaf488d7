/*
 * Plays a batch of seeded bot runs in parallel processes and gathers the results into a report.
 * The options become settings, the settings become one flat list of runs, and each forked worker
 * plays an interleaved share of that list. Workers send a text line per run through a shared pipe,
 * led by the run's index, so the parent can match results to runs in whatever order they arrive. A
 * report is attempted only when each run has a result and each worker exited with 0.
 */
#include "app/autoplay/autoplay_command.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "app/autoplay/autoplay_report.h"
#include "app/autoplay/bot_skill.h"
#include "app/game.h"
#include "engine/temp_folder.h"
#include "game/play/play_scenes.h"

namespace sf {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAutoplayUsage = R"(Usage: steelfall autoplay [options]
  --runs N           seeded runs of each level, environment, mode and skill (default 10)
  --jobs N           worker processes (default: the cores, at most 8)
  --out DIR          where the report goes (default docs/balance)
  --mode M           classic or zombie (default both; may repeat)
  --environment N    1 to 4 (default all; may repeat)
  --level N          1-based level number (default all; may repeat)
  --skill S          novice, average or expert (default all; may repeat)
  --seed N           seed of the first run (default 1)
  --time-limit S     game seconds after which a run counts as lost (default 300)
  --content DIR      a content folder searched before the built-in one
)";

// jobs 0 and an empty list mean the option was not given. parse fills these in, except levels,
// which stays empty until plan expands it, because the count depends on the environment. Levels
// are stored from 0 although the option counts from 1.
struct AutoplayArgs {
    int runs = 10;
    int jobs = 0;
    fs::path out = "docs/balance";
    std::vector<PlayMode> modes;
    std::vector<int> environments, levels;
    std::vector<std::string> skills;
    uint64_t seed = 1;
    float timeLimit = 300;
    std::vector<fs::path> contentDirs;
};

// Marks a mistake in the options, answered with the usage text and exit code 2; other exceptions,
// such as for a scene file that is not found, give 1. Its catch must come before the one for
// std::exception, its base.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

long wholeNumber(const std::string& flag, const std::string& s, long least) {
    long v = 0;
    // from_chars stops at the first character that does not fit, so "12x" parses as 12 but fails
    // the end check. Text with no number, or one too large for long, comes back as an error in ec.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < least)
        throw UsageError(flag + " expects a whole number of at least " + std::to_string(least) + ", not \"" + s + "\"");
    return v;
}

AutoplayArgs parse(const std::vector<std::string>& a) {
    AutoplayArgs r;
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string& f = a[i];
        // Moves i onto the option's value, so the loop's own step then lands on the next option. f
        // stays bound to the option itself, which keeps its name right in error messages.
        auto value = [&]() -> std::string {
            if (i + 1 >= a.size()) throw UsageError(f + " needs a value");
            return a[++i];
        };
        if (f == "--runs") r.runs = static_cast<int>(wholeNumber(f, value(), 1));
        else if (f == "--jobs") r.jobs = static_cast<int>(wholeNumber(f, value(), 1));
        else if (f == "--out") r.out = value();
        else if (f == "--seed") r.seed = static_cast<uint64_t>(wholeNumber(f, value(), 0));
        else if (f == "--time-limit") r.timeLimit = static_cast<float>(wholeNumber(f, value(), 1));
        else if (f == "--content") r.contentDirs.push_back(value());
        else if (f == "--environment") r.environments.push_back(static_cast<int>(wholeNumber(f, value(), 1)));
        else if (f == "--level") r.levels.push_back(static_cast<int>(wholeNumber(f, value(), 1)) - 1);
        else if (f == "--mode") {
            const std::string m = value();
            if (m != "classic" && m != "zombie") throw UsageError("--mode expects classic or zombie, not \"" + m + "\"");
            r.modes.push_back(m == "classic" ? PlayMode::Classic : PlayMode::Zombie);
        } else if (f == "--skill") {
            const std::string s = value();
            if (!botSkill(s)) throw UsageError("--skill expects novice, average or expert, not \"" + s + "\"");
            r.skills.push_back(s);
        } else {
            throw UsageError("unknown autoplay option " + f);
        }
    }
    // Environments count from 1 and levelCount indexes kPlayScenes with environment - 1, so this
    // bound keeps the index inside the table.
    for (int e : r.environments)
        if (e > game::kPlaySceneCount) throw UsageError("--environment " + std::to_string(e) + ": there are 4");
    if (r.modes.empty()) r.modes = {PlayMode::Classic, PlayMode::Zombie};
    if (r.environments.empty()) r.environments = {1, 2, 3, 4};
    if (r.skills.empty())
        for (const BotSkill& s : botSkills()) r.skills.push_back(s.name);
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1, and 32
    // cores become 8. A number given with --jobs is not held to 8.
    if (r.jobs == 0) r.jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    return r;
}

// The levels of an environment: the children of its scene's "Levels" object, read from the file
// the game would load (a --content folder first).
int levelCount(const AutoplayArgs& a, int environment) {
    std::vector<fs::path> dirs = a.contentDirs;
    dirs.push_back(builtInContentDir());
    const std::string name = std::string(game::kPlayScenes[environment - 1].scene) + ".json";
    // The first folder that has the file decides: if its scene lacks "Levels", that is an error,
    // and later folders are not tried.
    for (const fs::path& dir : dirs) {
        std::ifstream in(dir / "scenes" / name);
        if (!in) continue;
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, true, true);
        for (const auto& o : doc.at("objects"))
            if (o.value("name", "") == "Levels") return static_cast<int>(o.value("children", nlohmann::json::array()).size());
        throw std::runtime_error((dir / "scenes" / name).string() + ": no \"Levels\" object");
    }
    throw std::runtime_error("no scene file " + name + " in the content folders");
}

// A run's position in this list is its identity on the pipe, so the list must be complete before
// the workers are forked. Each combination gets the same seeds: --runs 3 --seed 5 gives 5, 6 and
// 7.
std::vector<LevelRun> plan(const AutoplayArgs& a) {
    std::vector<LevelRun> runs;
    for (PlayMode mode : a.modes)
        for (int env : a.environments) {
            const int count = levelCount(a, env);
            std::vector<int> levels = a.levels;
            if (levels.empty())
                for (int l = 0; l < count; ++l) levels.push_back(l);
            // A requested level must exist in each chosen environment. With 4 levels, --level 5 is
            // held as 4 and refused, since the valid indices are 0 to 3.
            for (int level : levels) {
                if (level >= count)
                    throw UsageError("--level " + std::to_string(level + 1) + ": environment " + std::to_string(env) +
                                     " has " + std::to_string(count));
                for (const std::string& skill : a.skills)
                    for (int k = 0; k < a.runs; ++k)
                        runs.push_back({mode, env, level, skill, a.seed + static_cast<uint64_t>(k)});
            }
        }
    return runs;
}

// A worker: its share of the runs (every jobs-th from `first`), one result line each on `fd`.
int work(const AutoplayArgs& a, const std::vector<LevelRun>& runs, size_t first, int fd) {
    GameOptions opts;
    opts.contentDirs = a.contentDirs;
    opts.headless = true;
    opts.echoLog = false;
    TempFolder scratch("steelfall-autoplay");
    opts.dataDir = scratch.path();
    std::vector<std::string> errors;
    Game game(opts, errors);
    if (!errors.empty()) {
        for (const std::string& e : errors) std::cerr << e << "\n";
        return 1;
    }
    // With 3 jobs, worker 1 plays runs 1, 4, 7 and so on, so shares never overlap and long
    // stretches of similar runs are spread over the workers.
    for (size_t i = first; i < runs.size(); i += static_cast<size_t>(a.jobs)) {
        const RunResult r = playLevel(game, runs[i], scratch.path(), a.timeLimit);
        std::ostringstream line;
        line << i << " " << r.won << " " << r.seconds << " " << r.damageTaken << " " << r.shots << " " << r.hits << " "
             << r.kills << "\n";
        // The line goes out in one write because the workers share the pipe: a write this short is
        // atomic there, so lines cannot mix. The order of fields must match the fscanf in
        // runAutoplayCommand.
        const std::string s = line.str();
        if (write(fd, s.data(), s.size()) != static_cast<ssize_t>(s.size())) return 1;
    }
    return 0;
}

std::string commandText(const std::vector<std::string>& args) {
    std::string s = "steelfall autoplay";
    for (const std::string& w : args) s += " " + w;
    return s;
}

}  // namespace

int runAutoplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Looked for before parsing, so --help wins even beside options that would be refused.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        out << kAutoplayUsage;
        return 0;
    }
    AutoplayArgs a;
    std::vector<LevelRun> runs;
    try {
        a = parse(args);
        runs = plan(a);
    } catch (const UsageError& e) {
        err << "steelfall: " << e.what() << "\n\n" << kAutoplayUsage;
        return 2;
    } catch (const std::exception& e) {
        err << "steelfall: " << e.what() << "\n";
        return 1;
    }
    // jobs is also the stride in work, so it must be final before the fork. Capping it at the
    // number of runs gives each worker at least one.
    a.jobs = std::min<int>(a.jobs, static_cast<int>(runs.size()));
    out << "autoplay: " << runs.size() << " runs on " << a.jobs << " worker" << (a.jobs == 1 ? "" : "s") << "\n";
    out.flush();

    // Workers are forked before any game exists in this process, so each has its own.
    int fds[2];
    if (pipe(fds) != 0) {
        err << "steelfall: cannot open a pipe to the workers\n";
        return 1;
    }
    std::vector<pid_t> workers;
    for (int k = 0; k < a.jobs; ++k) {
        const pid_t pid = fork();
        if (pid < 0) {
            err << "steelfall: cannot start worker " << k << "\n";
            // Workers already started still play their shares. The share left unplayed makes the
            // record count fall short below, so no report is written.
            break;
        }
        if (pid == 0) {
            close(fds[0]);
            int status = 1;
            try {
                status = work(a, runs, static_cast<size_t>(k), fds[1]);
            } catch (const std::exception& e) {
                std::cerr << "steelfall: autoplay worker: " << e.what() << "\n";
            }
            // _exit leaves out the exit handlers and stream buffers inherited from the parent.
            // work has already returned or thrown by now, so its game and scratch folder are
            // destroyed.
            _exit(status);
        }
        workers.push_back(pid);
    }
    // The pipe reports its end only when the last write end is closed; if the parent kept its
    // copy, the read loop would wait forever.
    close(fds[1]);

    std::vector<RunRecord> records;
    std::vector<bool> done(runs.size(), false);
    FILE* results = fdopen(fds[0], "r");
    size_t index = 0;
    int won = 0;
    RunResult r;
    while (results && std::fscanf(results, "%zu %d %f %f %d %d %d", &index, &won, &r.seconds, &r.damageTaken, &r.shots,
                                  &r.hits, &r.kills) == 7) {
        // An index out of range or already seen is dropped, so the record count can equal the
        // number of runs only if each has its own result.
        if (index >= runs.size() || done[index]) continue;
        r.won = won != 0;
        done[index] = true;
        records.push_back({runs[index], r});
        if (records.size() % 100 == 0) out << "  " << records.size() << " of " << runs.size() << " runs\n" << std::flush;
    }
    if (results) fclose(results);
    bool workersOk = true;
    // Waiting comes after reading, since a worker blocked on a full pipe would never exit.
    // WIFEXITED also catches one ended by a signal.
    for (pid_t pid : workers) {
        int status = 0;
        waitpid(pid, &status, 0);
        workersOk = workersOk && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!workersOk || records.size() != runs.size()) {
        err << "steelfall: autoplay: " << runs.size() - records.size() << " of " << runs.size()
            << " runs did not finish; no report written\n";
        return 1;
    }
    try {
        for (const fs::path& f : writeReport(a.out, records, commandText(args))) out << "wrote " << f.string() << "\n";
    } catch (const std::exception& e) {
        err << "steelfall: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace sf
