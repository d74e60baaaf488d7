/*
 * Turns the program's arguments into one of its modes and returns the exit status. parseArgs fills
 * an Args or throws UsageError; runCommandLine then answers the information flags, runs validate
 * or save, or builds a Game for scenarios, a window or headless play. A marker file in the data
 * folder tells folders that scenarios may empty from those holding a player's save, and it is
 * checked or removed before the Game is built.
 */
#include "app/command_line.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>

#include <stdlib.h>

#include "app/autoplay/autoplay_command.h"
#include "app/game.h"
#include "app/game_window.h"
#include "app/save_command.h"
#include "app/scenario_runner.h"
#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/temp_folder.h"

namespace sf {

namespace fs = std::filesystem;

namespace {

// Printed by --help and after a usage error. It is kept in step with parseArgs by hand, so a new
// option needs a line in both.
constexpr const char* kUsage = R"(Usage:
  steelfall [options]                          play in a window
  steelfall --headless [--frames N] [options]  run the game with no window
  steelfall --headless --scenario FILE...      run scenario files against the game
  steelfall --headless --help-scenarios        list the scenario commands and checks
  steelfall validate [--content DIR]           check every scene and template
  steelfall autoplay [--runs N] [--jobs N] ... the balance report: a bot plays every level
                                               (steelfall autoplay --help for its options)
  steelfall save show                          print the saved state
  steelfall save export FILE.json              back the saved state up
  steelfall save import FILE.json              restore a backup (checked first)
  steelfall save restore [COPY]                list or put back a save that was moved aside

Options:
  --data-dir DIR     saved state and logs (default $XDG_DATA_HOME/steelfall or ~/.local/share/steelfall)
  --content DIR      a content folder searched before the built-in one (may repeat)
  --seed N           seed of the random generator (default 1)
  --scene NAME       start in this scene instead of the first of the build list
  --windowed         play in a window (default)
  --fullscreen       play full screen
  --size WxH         window size, e.g. 1280x720
  --screenshot FILE  write a screenshot after --frames N frames and quit
  --quality LEVEL    low, medium or high: how much light the world is drawn with, for this run
                     (default: the player's graphics setting, which may be auto)
  --frames N         run N frames, then quit
  --console          allow the developer console (on by default except in release builds)
  --help             this text
  --version          the version
)";

struct Args {
    bool headless = false, help = false, version = false, helpScenarios = false, console = false;
    std::vector<std::string> scenarios;
    std::vector<fs::path> contentDirs;
    std::string dataDir, scene;
    uint64_t seed = 1;
    // -1 means --frames was not given; parseNumber lets no negative number through.
    long frames = -1;
    WindowOptions window;
    std::vector<std::string> command;  // validate / save ...
};

constexpr int kMaxWindowSide = 16384;

// Not derived from std::exception, so it needs its own catch: it ends in status 2 with the usage
// text, where other failures give 1.
struct UsageError {
    std::string message;
};

// A whole number from 0 to `max`; anything else is refused, never wrapped.
template <class T>
T parseNumber(const std::string& flag, const std::string& s, T max = std::numeric_limits<T>::max()) {
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Too large for the type or above `max` gets the message that names the bound, as 16385 does
    // for --size.
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && p == s.data() + s.size() && v > max))
        throw UsageError{flag + " expects a whole number from 0 to " + std::to_string(max) + ", not \"" + s + "\""};
    // Catches what is left: empty text, trailing characters as in "12abc", and negative values of
    // signed types. For unsigned types from_chars itself refuses the minus sign.
    if (ec != std::errc() || p != s.data() + s.size() || v < 0)
        throw UsageError{flag + " expects a whole number, not \"" + s + "\""};
    return v;
}

// Reads the words left to right, so a later --seed or --size replaces an earlier one, while
// --content and --scenario add up. Throws UsageError at the first word it cannot accept.
Args parseArgs(int argc, char** argv) {
    Args a;
    // Moves the caller's index past the value it returns. A next word starting with "--" is taken
    // for an option, so `--scene --headless` reports a missing value instead of swallowing the
    // flag.
    auto value = [&](int& i, const std::string& flag) -> std::string {
        if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) throw UsageError{flag + " needs a value"};
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string f = argv[i];
        if (f == "--headless") a.headless = true;
        else if (f == "--help" || f == "-h") a.help = true;
        else if (f == "--version") a.version = true;
        else if (f == "--help-scenarios") a.helpScenarios = true;
        else if (f == "--console") a.console = true;
        else if (f == "--scenario") {
            // The first file goes through value() so that at least one is required; after it,
            // every word up to the next "--" is a file too. A command word placed there would be
            // read as a file name.
            a.scenarios.push_back(value(i, f));
            while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) a.scenarios.push_back(argv[++i]);
        } else if (f == "--data-dir") a.dataDir = value(i, f);
        else if (f == "--content") a.contentDirs.push_back(value(i, f));
        else if (f == "--seed") a.seed = parseNumber<uint64_t>(f, value(i, f));
        else if (f == "--scene") a.scene = value(i, f);
        else if (f == "--frames") a.frames = parseNumber<int>(f, value(i, f));
        else if (f == "--screenshot") a.window.screenshotFile = value(i, f);
        else if (f == "--quality") {
            const std::string q = value(i, f);
            RenderQuality parsed;
            if (!parseRenderQuality(q, parsed))
                throw UsageError{"--quality expects low, medium or high, not \"" + q + "\""};
            a.window.quality = parsed;
        } else if (f == "--windowed") a.window.fullscreen = false;
        else if (f == "--fullscreen") a.window.fullscreen = true;
        else if (f == "--size") {
            const std::string s = value(i, f);
            // Splits at the first x: 1280x720 gives 1280 and 720. With a side left out, as in
            // "1280x", parseNumber refuses the empty half.
            const size_t x = s.find('x');
            if (x == std::string::npos) throw UsageError{"--size expects WxH, e.g. 1280x720, not \"" + s + "\""};
            a.window.width = parseNumber<int>(f, s.substr(0, x), kMaxWindowSide);
            a.window.height = parseNumber<int>(f, s.substr(x + 1), kMaxWindowSide);
            if (a.window.width < 160 || a.window.height < 120)
                throw UsageError{"--size is too small: " + s + " (at least 160x120)"};
        } else if (!f.empty() && f[0] == '-') {
            // Comes before the command words, so a mistyped option is reported even after `save`
            // or `validate`.
            throw UsageError{"unknown option " + f};
        } else if (a.command.empty() && f != "validate" && f != "save") {
            // Only the first plain word must be a known command; the later ones are its arguments
            // and are checked by the command. `autoplay` is not listed because runCommandLine
            // takes it before parsing, and only as the very first word.
            throw UsageError{"unknown command \"" + f + "\""};
        } else {
            a.command.push_back(f);
        }
    }
    // Checked after the loop so that the two flags may come in either order.
    if (!a.scenarios.empty() && !a.headless) throw UsageError{"--scenario runs headless: add --headless"};
    // For the window, --frames 0 and no --frames both become 0; the headless loop reads a.frames
    // itself and can tell them apart.
    a.window.frames = a.frames < 0 ? 0 : static_cast<int>(a.frames);
    return a;
}

// The signal handlers only set this flag, which is about all a handler may portably do. The
// headless loop polls it once a frame and leaves in the normal way.
volatile std::sig_atomic_t gInterrupted = 0;

// A save a player made or brought in is theirs: the folder stops being one scenarios may empty.
void claimForPlayer(const fs::path& dataDir) {
    // The error_code overload keeps a missing marker or a failed removal from throwing. Once the
    // marker is gone, a scenario run given this folder is refused as soon as it holds a store
    // file.
    std::error_code ec;
    fs::remove(dataDir / kScenarioMarkerFile, ec);
}


// Prints each problem on a line of its own and returns 1 if there are any, otherwise 0 with the
// counts.
int runValidate(const Args& a) {
    std::vector<std::string> errors;
    registerAllTypes();
    // Validation needs no data folder, store or engine: content alone.
    ContentLibrary content;
    Game::registerAssetKinds(content, ClipData::ShapeOnly);
    std::vector<fs::path> dirs = a.contentDirs;
    // The built-in folder goes last because folders are searched in order and those from --content
    // come first.
    dirs.push_back(builtInContentDir());
    errors = content.load(dirs);
    for (const std::string& e : errors) std::cout << e << "\n";
    if (!errors.empty()) {
        std::cout << errors.size() << " problem" << (errors.size() == 1 ? "" : "s") << " found\n";
        return 1;
    }
    std::cout << "content is valid: " << content.sceneCount() << " scenes, " << content.templateCount()
              << " templates\n";
    return 0;
}

}  // namespace

// Parses the words without running anything; an empty string means they are accepted, otherwise it
// is the usage message.
std::string checkCommandLine(const std::vector<std::string>& args) {
    std::vector<std::string> words = args;
    // parseArgs skips argv[0], so a program name has to stand in front.
    words.insert(words.begin(), "steelfall");
    // These pointers reach into `words`, which must not change until parsing is over.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    try {
        parseArgs(static_cast<int>(argv.size()), argv.data());
        return {};
    } catch (const UsageError& e) {
        return e.message;
    }
}

// Returns 0 on success, 1 when the content or the run fails and 2 when the command line is at
// fault; save, autoplay and scenarios return a status of their own.
int runCommandLine(int argc, char** argv) {
    // The balance report has options of its own.
    if (argc > 1 && std::strcmp(argv[1], "autoplay") == 0) {
        const std::vector<std::string> rest(argv + 2, argv + argc);
        return runAutoplayCommand(rest, std::cout, std::cerr);
    }
    Args a;
    try {
        a = parseArgs(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "steelfall: " << e.message << "\n\n" << kUsage;
        return 2;
    }
    // The whole line has been parsed by now, so an unknown option is reported even beside --help.
    // Of the information flags the first one tested wins: help, then the scenario list, then the
    // version.
    if (a.help) {
        std::cout << "Steelfall, a first-person shooter.\n\n" << kUsage;
        return 0;
    }
    if (a.helpScenarios) {
        printScenarioLanguage(std::cout);
        return 0;
    }
    if (a.version) {
        std::cout << "steelfall " << STEELFALL_VERSION << "\n";
        return 0;
    }
    try {
        if (!a.command.empty() && a.command[0] == "validate") {
            if (a.command.size() > 1) throw UsageError{"validate takes no argument besides --content DIR"};
            return runValidate(a);
        }
        if (!a.command.empty() && a.command[0] == "save") {
            const std::vector<std::string> rest(a.command.begin() + 1, a.command.end());
            const fs::path dataDir = resolveDataDir(a.dataDir.empty() ? nullptr : a.dataDir.c_str());
            // Only these two put a save into the folder; show and export leave the marker alone.
            if (!rest.empty() && (rest[0] == "import" || rest[0] == "restore")) claimForPlayer(dataDir);
            return runSaveCommand(rest, dataDir, std::cout, std::cerr);
        }

        GameOptions opts;
        opts.contentDirs = a.contentDirs;
        opts.seed = a.seed;
        opts.headless = a.headless;
        // --console can switch the console on but not off, so the default in GameOptions still
        // holds without it.
        opts.developerConsole = opts.developerConsole || a.console;
        opts.echoLog = a.scenarios.empty();
        std::optional<TempFolder> scratch;  // outlives the game, which writes there until it closes
        // Scenarios with no --data-dir get a temporary folder, so they never touch the player's
        // default one.
        if (!a.scenarios.empty() && a.dataDir.empty()) opts.dataDir = scratch.emplace("steelfall-run").path();
        else opts.dataDir = resolveDataDir(a.dataDir.empty() ? nullptr : a.dataDir.c_str());
        // An empty folder passes, and so does one that still carries the marker. This has to come
        // before the Game is built on the folder.
        if (!a.scenarios.empty() && !a.dataDir.empty() && fs::exists(opts.dataDir / kStoreFileName) &&
            !fs::exists(opts.dataDir / kScenarioMarkerFile)) {
            // Scenarios empty their data folder; never do that to a player's saved state.
            std::cerr << "steelfall: " << opts.dataDir.string()
                      << " already holds saved state; give --data-dir an empty folder for scenarios\n";
            return 2;
        }
        // Ordinary play makes the folder the player's, with or without a window.
        if (a.scenarios.empty()) claimForPlayer(opts.dataDir);
        std::vector<std::string> errors;
        Game game(opts, errors);
        // Content problems come back in the list rather than as an exception, so it has to be
        // checked before the game is used.
        if (!errors.empty()) {
            for (const std::string& e : errors) std::cerr << e << "\n";
            std::cerr << "steelfall: the content has " << errors.size()
                      << " problem(s); the game does not start on broken content\n";
            return 1;
        }

        if (!a.scenarios.empty()) {
            ScenarioOptions so;
            if (!a.dataDir.empty()) so.dataDir = a.dataDir;
            so.seed = a.seed;
            ScenarioRunner runner(game, std::cout, so);
            // All files run in the given order on the same Game, and finish() gives the exit
            // status for them together.
            for (const std::string& f : a.scenarios) runner.runFile(f);
            return runner.finish();
        }

        if (!game.launch(a.scene)) {
            std::cerr << "steelfall: cannot start in scene \"" << a.scene << "\": it is not in the build list\n";
            return 2;
        }
        if (!a.headless) return runWindowed(game, a.window);

        // Headless play: the same loop at 60 frames a second of real time, until quit or --frames.
        std::signal(SIGINT, [](int) { gInterrupted = 1; });
        std::signal(SIGTERM, [](int) { gInterrupted = 1; });
        // A sixtieth of a second rounded to whole microseconds. It only paces the loop; the game
        // itself advances by exactly 1/60 a frame.
        const auto step = std::chrono::microseconds(16667);
        auto next = std::chrono::steady_clock::now();
        for (long n = 0; (a.frames < 0 || n < a.frames) && !gInterrupted && !game.engine().quitRequested(); ++n) {
            game.frame(1.0f / 60.0f);
            // With --frames there is no waiting, so 600 frames cover ten seconds of game time as
            // fast as the machine can run them. Without it, `next` moves on by a fixed step, so
            // after a slow frame the following waits shorten until the loop has caught up.
            if (a.frames < 0) {
                next += step;
                std::this_thread::sleep_until(next);
            }
        }
        // Reached after an interrupt too, because the signal only ends the loop.
        game.shutdown();
        return 0;
    } catch (const UsageError& e) {
        std::cerr << "steelfall: " << e.message << "\n\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "steelfall: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace sf
