// The scenario runner in-process: its output lines and closing line exactly, failure paths, the
// commands and checks that need test behaviours, the tokenizer, the developer console that runs the
// same lines, and the command line's exit status.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/command_line.h"
#include "app/developer_console.h"
#include "app/game.h"
#include "app/scenario_runner.h"
#include "engine/gameplay_hooks.h"
#include "engine/random.h"
#include "probes.h"
#include "support/temp_folder.h"

namespace sf::test {
namespace {

using Strings = std::vector<std::string>;

// What run() hands back: the runner's output cut into lines without their newlines, and the value
// finish() returned.
struct RunResult {
    Strings lines;  // paths shown relative to the scenario folder
    // Starts at a value no test expects, so a result that was not filled in cannot pass for
    // success (0) or for failed checks (1).
    int status = -1;
};

class Runner : public ::testing::Test {
protected:
    // One game per test (loading all content takes a while); each run() is a fresh runner on it.
    void SetUp() override {
        // Registration comes before the Game is built, because the content loaded there uses the
        // test components such as Probe and Pawn.
        registerTestTypes();
        // The journal is shared by the whole process, and some tests compare it entry by entry, so
        // what earlier tests wrote has to go. It is cleared once per test, not per run(): two runs
        // in one test add to the same journal.
        journal().clear();
        GameOptions options;
        options.contentDirs = {fixture("runner")};
        options.dataDir = home_.path();
        options.echoLog = false;
        Strings errors;
        game_ = std::make_unique<Game>(options, errors);
        // A fatal failure here makes gtest skip the test body, so no test goes on with a game that
        // loaded badly. The message is built on failure alone, which is why errors.front() is not
        // reached while the list is empty.
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    void TearDown() override { game_.reset(); }

    // Runs the files (name, text) in order in one runner, as `--scenario a.scn b.scn` does.
    RunResult run(const std::vector<std::pair<std::string, std::string>>& files) {
        // Declared first, so it is destroyed last: the scenario files stay on disk for as long as
        // the runner lives. For the same reason the stream comes before the runner that writes to
        // it.
        TempFolder dir;
        std::ostringstream out;
        ScenarioRunner runner(*game_, out, {});
        // The text "<missing>" is a marker, not a script: the path is then handed over without
        // writing a file, which drives the runner into its unreadable-file path.
        for (const auto& [name, text] : files)
            runner.runFile(text == "<missing>" ? dir.path() / name : dir.write(name, text));
        RunResult r;
        // The stream is read after finish(), because the closing line with the counts can be known
        // only when every file has run. However many files there are, one such line ends the
        // output.
        r.status = runner.finish();
        // The folder's name differs from run to run, so it is cut out of the output to let tests
        // compare exact text: "<folder>/a.scn:2: click: ..." becomes "a.scn:2: click: ...".
        const std::string prefix = dir.path().string() + "/";
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            // Removes each occurrence in the line, not just the first. The prefix ends in "/" and
            // so is not empty; every pass shortens the line, and the loop ends when find() returns
            // npos.
            for (size_t at; (at = line.find(prefix)) != std::string::npos;) line.erase(at, prefix.size());
            r.lines.push_back(line);
        }
        return r;
    }
    // A lone script is saved as a.scn, which is why the expected messages begin with "a.scn:" and
    // the line number counted from 1.
    RunResult run(const std::string& text) { return run({{"a.scn", text}}); }

    // Kept above game_, so that by member order too the game is destroyed before the data folder
    // it was given.
    TempFolder home_;
    std::unique_ptr<Game> game_;
};

// One script and the whole output it must give, closing line included. Each script here has at
// least one failure, since the test also expects status 1 for every row.
struct FailCase {
    const char* name;
    const char* script;
    Strings lines;
};

const FailCase kFailures[] = {
    FailCase{"syntax_error_stops_the_file",
             "launch\nexpect scene Start\nexpect text /Canvas/Label \"Hello\nexpect scene Start\n",
             {"a.scn:3: syntax error: unclosed quote", "1 passed, 1 failed"}},
    FailCase{"failed_command_stops_the_file", "launch\nclick /Canvas/Nope\nexpect scene Start\n",
             {"a.scn:2: click: no object at /Canvas/Nope in scene \"Start\"", "0 passed, 1 failed"}},
    FailCase{"failed_checks_go_on",
             "launch\nexpect scene Other\nexpect text /Canvas/Label \"Hi\"\nexpect scene Start # still counted\n",
             {"a.scn:2: expected scene \"Other\", found \"Start\"", "a.scn:3: expected text \"Hi\", found \"Hello\"",
              "1 passed, 2 failed"}},
    FailCase{"unknown_command", "launch\njump 3\n", {"a.scn:2: jump: unknown command \"jump\"", "0 passed, 1 failed"}},
    FailCase{"unknown_check", "expect sky blue\n", {"a.scn:1: expect: unknown check \"sky\"", "0 passed, 1 failed"}},
    FailCase{"unknown_type", "launch\nexpect active Nope\n", {"a.scn:2: expect: unknown type Nope", "0 passed, 1 failed"}},
    FailCase{"ambiguous_type", "launch\nexpect active Probe\n",
             {"a.scn:2: expect: 3 live Probe components; name one as Probe#k", "0 passed, 1 failed"}},
    FailCase{"type_index_out_of_range", "launch\nexpect active Probe#3\n",
             {"a.scn:2: expect: no Probe#3 (3 live)", "0 passed, 1 failed"}},
    FailCase{"negative_type_index", "launch\nexpect active Probe#-1\n",
             {"a.scn:2: expect: no Probe#-1 (3 live)", "0 passed, 1 failed"}},
    FailCase{"field_holds_nothing", "launch\nexpect active Probe#0.target\n",
             {"a.scn:2: expect: Probe.target holds nothing", "0 passed, 1 failed"}},
    FailCase{"no_such_field", "launch\nexpect active Probe#1.nope\n",
             {"a.scn:2: expect: Probe has no field nope", "0 passed, 1 failed"}},
    FailCase{"field_of_a_plain_path", "launch\nexpect active /Twin.target\n",
             {"a.scn:2: expect: /Twin.target: name the component of /Twin (REF:Type) before .target",
              "0 passed, 1 failed"}},
    FailCase{"component_missing", "launch\nexpect field /Twin:Pawn.jumps 0\n",
             {"a.scn:2: expect: /Twin has no Pawn", "0 passed, 1 failed"}},
    FailCase{"button_not_interactable", "launch\nclick /Canvas/Locked\n",
             {"a.scn:2: click: the button /Canvas/Locked is not interactable", "0 passed, 1 failed"}},
    FailCase{"button_inactive", "launch\nclick /Canvas/Hidden\n",
             {"a.scn:2: click: the button /Canvas/Hidden is not active", "0 passed, 1 failed"}},
    FailCase{"not_a_button", "launch\nclick /Canvas/Label\n",
             {"a.scn:2: click: /Canvas/Label has no button", "0 passed, 1 failed"}},
    FailCase{"scene_not_in_build_list", "load Nope\n",
             {"a.scn:1: load: no scene named \"Nope\" in the build list", "0 passed, 1 failed"}},
    FailCase{"until_runs_out", "launch\nuntil scene Other within 0.5\nexpect scene Start\n",
             {"a.scn:2: within 0.5 s: expected scene \"Other\", found \"Start\"", "0 passed, 1 failed"}},
    FailCase{"bad_number", "launch\nwait soon\n", {"a.scn:2: wait: expected seconds, found \"soon\"", "0 passed, 1 failed"}},
    FailCase{"missing_argument", "launch\ncall /Pawn:Probe SetLabel\n",
             {"a.scn:2: call: usage: call REF METHOD ARG", "0 passed, 1 failed"}},
    FailCase{"unknown_operation", "launch\ncall /Twin Jump\n",
             {"a.scn:2: call: /Twin has no component with an operation Jump", "0 passed, 1 failed"}},
    FailCase{"wrong_field_value", "launch\nset /Pawn:Pawn.jumps two\n",
             {"a.scn:2: set: Pawn.jumps holds a int, found \"two\"", "0 passed, 1 failed"}},
    FailCase{"bad_fps", "fps 0\n", {"a.scn:1: fps: fps must be between 0 and 1000", "0 passed, 1 failed"}},
    FailCase{"unknown_control", "launch\npress dance\n", {"a.scn:2: press: unknown control \"dance\"", "0 passed, 1 failed"}},
    FailCase{"stored_type_differs", "store int coins 3\nexpect store string coins \"3\"\n",
             {"a.scn:2: expected coins = \"3\", found a int", "0 passed, 1 failed"}},
    FailCase{"log_clear_forgets", "launch\ncall Pawn Log \"hello\"\nlog clear\nexpect log \"hello\"\n",
             {"a.scn:4: expected a log line with \"hello\", found none", "0 passed, 1 failed"}},
    FailCase{"nothing_asked_to_quit", "launch\nexpect quit\nexpect url \"x\"\nexpect event \"level_start\"\n",
             {"a.scn:2: expected the game to ask to quit, found it running", "a.scn:3: expected a URL with \"x\", found none",
              "a.scn:4: expected event \"level_start\" sent, found it not sent", "0 passed, 3 failed"}},
};

// All rows run on the one game of this test, so each row also relies on the runner giving it a
// fresh start. EXPECT is used rather than ASSERT, so one bad row does not hide the rest, and the
// row's name tells which it was.
TEST_F(Runner, FailuresPrintFileLineMessageThenTheCounts) {
    for (const FailCase& c : kFailures) {
        const RunResult r = run(c.script);
        EXPECT_EQ(r.lines, c.lines) << c.name;
        // The status says that something failed, not how much: rows with one, two and three
        // failures all give 1.
        EXPECT_EQ(r.status, 1) << c.name;
    }
}

// Checks that hold print nothing, so the closing line is the whole output. The launch command is
// not counted: four lines, three of them checks, give "3 passed".
TEST_F(Runner, AllChecksHoldingGiveStatusZero) {
    const RunResult r = run("launch\nexpect scene Start\nexpect active /Canvas/Play\nexpect inactive /Canvas/Hidden\n");
    EXPECT_EQ(r.lines, Strings{"3 passed, 0 failed"});
    EXPECT_EQ(r.status, 0);
}

// A handler that destroys its own object must be able to go on: the destruction waits until the
// command is over, as it waits for the end of the frame in play.
TEST_F(Runner, DestructionAskedForByACommandWaitsUntilItIsOver) {
    const RunResult r = run("launch\ncall /Twin:Probe Vanish\nclick /Canvas/Quit\ndump /Twin\ndump /Canvas/Quit\n");
    EXPECT_EQ(r.lines, (Strings{"a.scn:4: dump: no object at /Twin in scene \"Start\"",
                                "a.scn:5: dump: no object at /Canvas/Quit in scene \"Start\"", "0 passed, 0 failed"}));
    // The order is what matters: T:vanished comes from inside the handler, and T:disable and
    // T:destroy follow it. Destroying at once would put them before it.
    EXPECT_EQ(journalOf("T:"), (Strings{"T:awake", "T:enable", "T:start", "T:update", "T:late", "T:vanished",
                                        "T:disable", "T:destroy"}));
    // The button has two bound calls, and the first one destroys its object. Q:Other between
    // Q:vanished and Q:disable proves that the second call ran while the component was still
    // enabled.
    EXPECT_EQ(journalOf("Q:"), (Strings{"Q:awake", "Q:enable", "Q:start", "Q:update", "Q:late", "Q:vanished",
                                        "Q:Other", "Q:disable", "Q:destroy"}))
        << "the button's next call still reaches it";
}

// Seconds become whole frames exactly: 0.6, 1.95 and 2.9 s at 60 per second are 36, 117 and 174
// frames (read as floats they are a hair over, which once ran one frame more each).
TEST_F(Runner, WaitRunsTheFramesOfItsSecondsAndNotOneMore) {
    run("launch\nwait 0.6\nwait 1.95\nwait 2.9\nfps 30\nwait 0.1\n");
    const Strings journal = journalOf("T:");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "T:update"), 1 + 36 + 117 + 174 + 3);
}

TEST_F(Runner, ADumpOfSomethingMissingIsNoFailure) {
    const RunResult r = run("launch\ndump /Nope\ndump Nope\nexpect scene Start\n");
    EXPECT_EQ(r.lines, (Strings{"a.scn:2: dump: no object at /Nope in scene \"Start\"", "a.scn:3: dump: unknown type Nope",
                                "1 passed, 0 failed"}));
    EXPECT_EQ(r.status, 0);
}

TEST_F(Runner, ARunawayFrameFailsNamingTheCallAndStopsTheFile) {
    const RunResult r = run("launch\ncall /Twin:Probe Flood 1000003\nframes 1\nexpect scene Start\n");
    EXPECT_EQ(r.lines, (Strings{"a.scn:3: frames: more than 1000000 delayed calls and routine wake-ups in one frame, "
                                "the last one Probe.Fire on /Twin",
                                "0 passed, 1 failed"}));
    EXPECT_EQ(r.status, 1);
}

TEST_F(Runner, FilesRunFromAFreshStartAndShareTheCount) {
    const RunResult r = run({{"a.scn", "store int coins 5\nlaunch\nexpect store int coins 5\n"},
                             {"b.scn", "expect scene \"\"\nexpect store absent coins\nexpect store int coins 5\n"},
                             {"missing.scn", "<missing>"}});
    EXPECT_EQ(r.lines, (Strings{"b.scn:3: expected coins = 5, found 0 (absent)",
                                "missing.scn:0: cannot read the scenario file", "3 passed, 2 failed"}));
    EXPECT_EQ(r.status, 1);
}

TEST_F(Runner, PlayerControlsEventsUrlsQuitAndTheSeed) {
    const int roll = Random(42).range(0, 1000000);
    const RunResult r = run(R"(launch
expect events
click /Canvas/Play
expect event "level_start"
expect no-event "level_end"
call /Pawn:Pawn Send "level_end"
expect events "level_start" "level_end"
events clear
expect events
expect no-event "level_start"
call Pawn Open "https://example.org/steelfall"
expect url "example.org/steel"
call Pawn Log "checkpoint reached"
expect log "checkpoint"
press fire 0.5
expect field Pawn.fireFrames 30
press jump
expect field Pawn.jumps 1
move 0.5 -2 0.25
expect field Pawn.moveX 0.5
expect field Pawn.moveY -1
frames 1
expect field Pawn.moveY 0
place /Pawn 1 2 3 90
frames 1
expect field Pawn.x 1
expect field Pawn.z 3
expect field Pawn.yaw 90 0.001
place /Twin near /Pawn 2
dump /Twin
seed 42
call Pawn Roll
expect field Pawn.rolled )" + std::to_string(roll) + R"(
set /Pawn:Pawn.jumps 7
expect field /Pawn:Pawn.jumps 7
expect field Probe#1.target:Pawn.jumps 7
call Pawn Quit
expect quit
)");
    EXPECT_EQ(r.lines, (Strings{"  /Twin active tag Untagged layer 0 at 3 2 3", "    Probe", "      label = \"T\"",
                                "      fired = 0", "      armed = false",
                                "      spawn = \"\"", "20 passed, 0 failed"}));
    EXPECT_EQ(r.status, 0);
}

// Shared by the next two tests. The second pairs each entry with a message by position, so the
// order here must match its list.
const char* const kGameplayCommands[] = {"look 10 5", "aim /Twin", "damage /Twin 25 head", "kill all", "kill /Twin"};

// The wording of the failures is left open here. What is fixed is their shape: the file, line and
// verb, then some message, and the end of the file.
TEST_F(Runner, GameplayCommandsWithoutAPlayerOrFightersFailCleanly) {
    for (const char* command : kGameplayCommands) {
        // The verb is the text up to the first space, so "damage /Twin 25 head" gives "damage",
        // the word the failure line must name.
        const std::string verb = std::string(command).substr(0, std::string(command).find(' '));
        const RunResult r = run(std::string("launch\n") + command + "\nexpect scene Start\n");
        // Fatal, because the lines below index entries 0 and 1 and would read past the end of a
        // shorter list.
        ASSERT_EQ(r.lines.size(), 2u) << command;
        // rfind() with position 0 can match at the very start alone, so it serves as a starts-with
        // test without searching the whole line.
        EXPECT_EQ(r.lines[0].rfind("a.scn:2: " + verb + ": ", 0), 0u) << r.lines[0];
        EXPECT_GT(r.lines[0].size(), ("a.scn:2: " + verb + ": ").size()) << "with a message";
        EXPECT_EQ(r.lines[1], "0 passed, 1 failed") << "the file stops there";
        EXPECT_EQ(r.status, 1);
    }
}

TEST_F(Runner, GameplayCommandsSayWhenNoKitHandlesThem) {
    // The hooks are global to the process, so emptying them would reach every later test. The copy
    // is taken when the object is made, before the hooks are cleared, and the destructor puts it
    // back however the test ends.
    struct Restore {
        GameplayHooks installed = gameplayHooks();
        ~Restore() { gameplayHooks() = installed; }
    } restore;
    gameplayHooks() = {};  // the kit installs its hooks once per process, when its types register
    // One message for each entry of kGameplayCommands, in the same order. Both kill commands, for
    // all and for one object, give the same answer.
    const char* const messages[] = {"look is not available yet: no player in this scene",
                                    "aim is not available yet: no player in this scene",
                                    "damage is not available yet: nothing here takes damage",
                                    "kill is not available yet: there are no fighters",
                                    "kill is not available yet: there are no fighters"};
    // The bound comes from kGameplayCommands and also indexes messages, so a command added there
    // needs its message here too.
    for (size_t i = 0; i < std::size(kGameplayCommands); ++i) {
        const std::string command = kGameplayCommands[i];
        const RunResult r = run("launch\n" + command + "\n");
        EXPECT_EQ(r.lines, (Strings{"a.scn:2: " + command.substr(0, command.find(' ')) + ": " + messages[i],
                                    "0 passed, 1 failed"}));
    }
}

// A wrong argument is reported for itself, not as a missing player or fighter. After the amount,
// damage takes the word head and refuses others; kill looks its object up first; look names the
// argument it could not read, here the yaw.
TEST_F(Runner, GameplayCommandsCheckTheirArguments) {
    EXPECT_EQ(run("launch\ndamage /Twin 25 body\n").lines,
              (Strings{"a.scn:2: damage: expected head, found \"body\"", "0 passed, 1 failed"}));
    EXPECT_EQ(run("launch\nkill /Nope\n").lines,
              (Strings{"a.scn:2: kill: no object at /Nope in scene \"Start\"", "0 passed, 1 failed"}));
    EXPECT_EQ(run("launch\nlook left 5\n").lines,
              (Strings{"a.scn:2: look: expected yaw, found \"left\"", "0 passed, 1 failed"}));
}

// Numbers a line cannot mean are refused with a failure line, never wrapped (wait 1e10 once ran
// no frame at all).
TEST_F(Runner, NumbersOutOfRangeFailTheirLine) {
    // Each message is the start of the expected line, so the upper limit for seconds is left out.
    // The two bad frame counts fail differently: -1 can be read as a number and is then out of
    // range, while 4294967296, which is 2 to the power 32 and would wrap to 0 in 32 bits, is
    // refused as not being a count and is quoted back.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"wait 1e10", "a.scn:2: wait: expected seconds from 0 to "},
        {"wait -1", "a.scn:2: wait: expected seconds from 0 to "},
        {"until scene Other within 1e10", "a.scn:2: until: expected seconds from 0 to "},
        {"frames -1", "a.scn:2: frames: expected a frame count from 0 to 1000000, found -1"},
        {"frames 4294967296", "a.scn:2: frames: expected a frame count, found \"4294967296\""},
        {"seed -1", "a.scn:2: seed: expected a seed of 0 or more, found -1"},
    };
    for (const auto& c : cases) {
        // The trailing check would hold if it ran, so "0 passed" below proves that the refused
        // line ended the file.
        const RunResult r = run(std::string("launch\n") + c.line + "\nexpect scene Start\n");
        ASSERT_EQ(r.lines.size(), 2u) << c.line;
        EXPECT_EQ(r.lines[0].rfind(c.message, 0), 0u) << r.lines[0];
        EXPECT_EQ(r.lines[1], "0 passed, 1 failed") << c.line;
    }
}

// A line typed into the console and the text its answer must begin with.
struct ConsoleCase {
    const char* line;
    const char* result;
};

TEST_F(Runner, TheConsoleRunsLinesAgainstTheGameAndRefusesThoseThatTakeTime) {
    DeveloperConsole console(*game_);
    // The rows share one game and run in order: launch has to come first, and the jumps set to 7
    // are read back by the row after it. Commands answer "ok" and checks "holds" or "fails:", and
    // errors carry no file or line number. Unlike in a scenario file, an error does not keep later
    // lines from running. Commands that need game time to pass are refused.
    const ConsoleCase cases[] = {
        {"launch", "ok"},
        {"expect scene Start", "holds"},
        {"expect scene Other", "fails: expected scene \"Other\", found \"Start\""},
        {"set /Pawn:Pawn.jumps 7 # a comment", "ok"},
        {"expect field Probe#1.target:Pawn.jumps 7", "holds"},
        {"set /Pawn:Pawn.jumps two", "set: Pawn.jumps holds a int, found \"two\""},
        {"click /Canvas/Locked", "click: the button /Canvas/Locked is not interactable"},
        {"expect active Probe", "expect: 3 live Probe components; name one as Probe#k"},
        {"expect field /Twin:Nope.label x", "expect: unknown type Nope"},
        {"expect sky blue", "expect: unknown check \"sky\""},
        {"jump 3", "jump: unknown command \"jump\""},
        {"expect text /Canvas/Label \"Hello", "syntax error: unclosed quote"},
        {"wait 1", "wait: takes game time, which the console does not run; put it in a scenario file"},
        {"until scene Other", "until: takes game time, which the console does not run; put it in a scenario file"},
        {"press fire", "press: takes game time, which the console does not run; put it in a scenario file"},
        {"dump /Canvas/Label", "  /Canvas/Label active tag Untagged layer 0 at 0 0 0\n    Text"},
        {"dump /Nope", "dump: no object at /Nope in scene \"Start\""},
        {"   ", ""},
    };
    for (const ConsoleCase& c : cases) {
        const std::string result = console.execute(c.line);
        // The answer is cut to the length of the expected text before comparing, so a dump may go
        // on with more fields after the lines given here.
        EXPECT_EQ(result.substr(0, std::string(c.result).size()), c.result) << c.line;
    }
    // Kept out of the table because its effect shows in the journal: the click must run the
    // button's second bound call too, even though the first destroys the button's object.
    EXPECT_EQ(console.execute("click /Canvas/Quit"), "ok");
    const Strings quit = journalOf("Q:");
    EXPECT_NE(std::find(quit.begin(), quit.end(), "Q:Other"), quit.end()) << "the button's bound calls ran";
}

// An unfinished line and the complete list of candidates for its last word, in the order they must
// be offered.
struct CompletionCase {
    const char* line;
    Strings candidates;
};

TEST_F(Runner, TheConsoleCompletesCommandsChecksTypesFieldsAndPaths) {
    DeveloperConsole console(*game_);
    // Object paths are completed from the loaded scene, so without a launch there would be none to
    // offer.
    ASSERT_EQ(console.execute("launch"), "ok");
    // A candidate replaces the whole last word, so the part already typed comes back with it, as
    // in Probe#1.target:Pawn.moveX. Fields come from the type and not from a live object:
    // Probe#9.ar is completed although three Probes exist. A path with no component named offers
    // the fields of its components together, so /Pawn.fi gives one from Pawn and one from Probe.
    // An unknown type gives an empty list, not an error.
    const CompletionCase cases[] = {
        {"cl", {"click"}},
        {"ex", {"expect"}},
        {"s", {"seed", "set", "slide", "sounds", "store"}},
        {"expect no-", {"no-event", "no-sound"}},
        {"until sc", {"scene"}},
        {"click /Canvas/", {"/Canvas/Hidden", "/Canvas/Label", "/Canvas/Locked", "/Canvas/Play", "/Canvas/Quit"}},
        {"expect active /T", {"/Twin"}},
        {"expect field Pawn.ju", {"Pawn.jumps"}},
        {"expect field Probe#1.target:Pawn.move", {"Probe#1.target:Pawn.moveX", "Probe#1.target:Pawn.moveY"}},
        {"expect field /Pawn.fi", {"/Pawn.fireFrames", "/Pawn.fired"}},
        {"expect field Probe#9.ar", {"Probe#9.armed"}},
        {"expect active /Twin:Prob", {"/Twin:Probe"}},
        {"expect count Prob", {"Probe"}},
        {"expect field Nope.x", {}},
        {"zz", {}},
    };
    for (const CompletionCase& c : cases) EXPECT_EQ(console.complete(c.line), c.candidates) << c.line;
}

// The steps build on each other: the two lines entered first become both the drawn output and the
// history that the arrow keys walk through later.
TEST_F(Runner, TheConsoleOverlayFeedsKeysAndGetsLinesToDraw) {
    DeveloperConsole console(*game_);
    console.toggle();
    EXPECT_TRUE(console.isOpen());
    console.feedText("lau");
    console.feedKey(ConsoleKey::Tab);
    // A single candidate is completed with a space after it, so the next word can be typed at
    // once. The same space lets the "0" below become a separate argument after Pawn.jumps.
    EXPECT_EQ(console.input(), "launch ");
    console.feedKey(ConsoleKey::Enter);
    console.feedText("expect field Pawn.ju");
    console.feedKey(ConsoleKey::Tab);
    console.feedText("0");
    console.feedKey(ConsoleKey::Enter);
    console.feedText("click /Canvas/L");
    console.feedKey(ConsoleKey::Tab);
    EXPECT_EQ(console.input(), "click /Canvas/L") << "two candidates share no more than that";
    // This character takes two bytes in UTF-8. Removing a single byte would leave half a character
    // in the input.
    console.feedText("é");
    console.feedKey(ConsoleKey::Backspace);
    EXPECT_EQ(console.input(), "click /Canvas/L") << "a whole character goes";
    // Entered lines are echoed after "> " with their trailing space kept, each followed by its
    // answer. The Tab with two candidates adds them as one line, while the unfinished click line
    // itself is not there because it was not entered.
    EXPECT_EQ(console.lines(), (std::deque<std::string>{"> launch ", "ok", "> expect field Pawn.jumps 0", "holds",
                                                        "/Canvas/Label  /Canvas/Locked"}));
    console.feedKey(ConsoleKey::Up);
    EXPECT_EQ(console.input(), "expect field Pawn.jumps 0");
    // The first Up reached the newest entry and the next one reaches the oldest. The third has
    // nowhere to go and must stay on "launch " instead of wrapping or clearing.
    console.feedKey(ConsoleKey::Up);
    console.feedKey(ConsoleKey::Up);
    EXPECT_EQ(console.input(), "launch ");
    // One Down returns to the newer entry, and the second goes past it to an empty input. The
    // half-typed click line is not brought back.
    console.feedKey(ConsoleKey::Down);
    console.feedKey(ConsoleKey::Down);
    EXPECT_EQ(console.input(), "");
    console.feedKey(ConsoleKey::Escape);
    EXPECT_FALSE(console.isOpen());
}

// A scenario line and the words it must be split into, with quotes and comments already taken
// away.
struct TokenCase {
    const char* line;
    Strings tokens;
};

TEST(ScenarioTokenizer, SplitsQuotesEscapesAndComments) {
    // A # opens a comment where a word would start, with or without a space after it; inside a
    // word, as in TimedCalls#1.runs, or inside quotes it is plain text. In quotes, backslash-quote
    // and double backslash are shortened, while backslash-n stays as two characters. Empty quotes
    // give an empty word, not none. The carriage return of a Windows line ending is dropped, or it
    // would stick to the last argument.
    const TokenCase cases[] = {
        {"click /A/B", {"click", "/A/B"}},
        {"  type\t/F   \"two  words\"  ", {"type", "/F", "two  words"}},
        {R"(expect text /T "say \"hi\"")", {"expect", "text", "/T", "say \"hi\""}},
        {R"(expect text /T "back\\slash")", {"expect", "text", "/T", "back\\slash"}},
        {R"(expect text /T "kept \n as is")", {"expect", "text", "/T", "kept \\n as is"}},
        {R"(expect text /T "")", {"expect", "text", "/T", ""}},
        {R"(expect text /T "# not a comment")", {"expect", "text", "/T", "# not a comment"}},
        {"wait 2 # two seconds", {"wait", "2"}},
        {"wait 2 #two seconds", {"wait", "2"}},
        {"# only a comment", {}},
        {"", {}},
        {"frames 3\r", {"frames", "3"}},
        {"expect field TimedCalls#1.runs 2", {"expect", "field", "TimedCalls#1.runs", "2"}},
        {"expect active LevelSelection#1.levelBtns_2[0]", {"expect", "active", "LevelSelection#1.levelBtns_2[0]"}},
    };
    for (const TokenCase& c : cases) {
        // Starts with an old word in it, so the comparison fails if the tokenizer adds to the list
        // instead of replacing it. That matters most for the empty and comment lines, which must
        // leave nothing.
        Strings tokens{"left over"};
        std::string error;
        EXPECT_TRUE(tokenizeScenarioLine(c.line, tokens, error)) << c.line;
        EXPECT_EQ(tokens, c.tokens) << c.line;
    }
    Strings tokens;
    std::string error;
    EXPECT_FALSE(tokenizeScenarioLine(R"(expect text /T "open)", tokens, error));
    EXPECT_EQ(error, "unclosed quote");
}

// The real command line, in-process: exit status, and nothing left behind in the temporary folder.
class CommandLine : public ::testing::Test {
protected:
    // Points TMPDIR at this test's own folder, so that whatever the program leaves in the
    // temporary folder can be listed. tmp_ already exists by now, having been made with the
    // fixture before the variable changed.
    void SetUp() override {
        registerTestTypes();
        const char* old = std::getenv("TMPDIR");
        // Copied at once, because the pointer from getenv() may no longer be valid after setenv()
        // changes the variable.
        oldTmp_ = old ? old : "";
        // Remembers unset apart from empty, so TearDown can remove the variable instead of leaving
        // it set to an empty string.
        hadTmp_ = old != nullptr;
        setenv("TMPDIR", tmp_.path().c_str(), 1);
    }
    void TearDown() override {
        if (hadTmp_) setenv("TMPDIR", oldTmp_.c_str(), 1);
        else unsetenv("TMPDIR");
    }
    // Calls the real entry point with a made-up program name in front and returns its exit status,
    // with the standard output in *out if asked for. The list is taken by value, so a caller may
    // pass the same one again without the program name piling up.
    int run(std::vector<std::string> args, std::string* out = nullptr) {
        args.insert(args.begin(), "steelfall");
        std::vector<char*> argv;
        // These pointers lead into the strings of args, so args must not change from here until
        // the call returns.
        for (auto& a : args) argv.push_back(a.data());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = runCommandLine(static_cast<int>(argv.size()), argv.data());
        const std::string printed = testing::internal::GetCapturedStdout();
        // The text is not used, but the capture still has to be ended: gtest allows one at a time,
        // and the next run() starts another.
        testing::internal::GetCapturedStderr();
        if (out) *out = printed;
        return status;
    }
    // Names whatever lies directly in the temporary folder apart from "in", where the tests keep
    // their own scenario files and data.
    Strings leftovers() const {
        Strings names;
        for (auto& e : std::filesystem::directory_iterator(tmp_.path()))
            if (e.path().filename() != "in") names.push_back(e.path().filename().string());
        return names;
    }
    TempFolder tmp_;
    std::string oldTmp_;
    bool hadTmp_ = false;
};

// Three statuses are told apart: 0 when all checks hold, 1 when a check fails, 2 when the command
// line itself is refused. Two files after one --scenario share a single closing line.
TEST_F(CommandLine, ExitStatusFollowsTheChecksAndNothingIsLeftBehind) {
    const auto pass = tmp_.write("in/pass.scn", "launch\nexpect scene Start\n");
    const auto fail = tmp_.write("in/fail.scn", "launch\nexpect scene Other\n");
    std::string out;
    EXPECT_EQ(run({"--headless", "--scenario", pass.string(), "--content", fixture("runner")}, &out), 0);
    EXPECT_EQ(out, "1 passed, 0 failed\n");
    EXPECT_EQ(run({"--headless", "--scenario", pass.string(), fail.string(), "--content", fixture("runner")}, &out), 1);
    // Nothing is cut from the paths here, so the failure line names the file in full, just as it
    // was given on the command line.
    EXPECT_EQ(out, fail.string() + ":2: expected scene \"Other\", found \"Start\"\n1 passed, 1 failed\n");
    EXPECT_EQ(leftovers(), Strings{}) << "no saved state, log or analytics file outside the run's own folders";
    EXPECT_EQ(run({"--scenario", pass.string()}), 2) << "--scenario runs headless only";
}

// The values sit just outside their ranges: 4294967296 is 2 to the power 32 and would become 0 in
// 32 bits, and 18446744073709551616 is 2 to the power 64, one more than a 64-bit seed can hold.
// The width fails although the height beside it is fine.
TEST_F(CommandLine, NumbersPastTheirRangeAreRefusedNotWrapped) {
    EXPECT_EQ(run({"--headless", "--frames", "4294967296"}), 2) << "once ran for ever";
    EXPECT_EQ(run({"--headless", "--frames", "-1"}), 2);
    EXPECT_EQ(run({"--seed", "18446744073709551616"}), 2);
    EXPECT_EQ(run({"--size", "99999999999x720"}), 2);
}

// A folder once used for scenarios may be emptied by them only until a player's game writes there.
TEST_F(CommandLine, AScenarioRunNeverEmptiesAFolderAPlayerHasPlayedIn) {
    const auto scn = tmp_.write("in/pass.scn", "launch\nstore int totalGolds 5000\n");
    // Lies under "in" and is not created here, so the first scenario run meets a folder that does
    // not exist yet.
    const std::string data = (tmp_ / "in" / "data").string();
    const Strings scenario = {"--headless", "--scenario", scn.string(), "--content", fixture("runner"), "--data-dir", data};
    EXPECT_EQ(run(scenario), 0);
    EXPECT_EQ(run(scenario), 0) << "the folder is the scenarios' own";
    // Without --scenario this counts as a player's game, even with no window and a single frame.
    // From here on the folder is no longer the scenarios' to empty, which turns the same command
    // from 0 to 2.
    EXPECT_EQ(run({"--headless", "--frames", "1", "--content", fixture("runner"), "--data-dir", data}), 0);
    EXPECT_EQ(run(scenario), 2) << "now it holds a player's save";
}

TEST_F(CommandLine, HelpScenariosPrintsTheLanguageWithoutStartingTheGame) {
    std::string out;
    EXPECT_EQ(run({"--headless", "--help-scenarios"}, &out), 0);
    // The start of the text and one line from the list of checks are compared, so commands and
    // checks can be added without touching this test.
    EXPECT_EQ(out.rfind("Commands:\n  store         store int KEY N\n", 0), 0u) << out;
    EXPECT_NE(out.find("  quit          expect quit\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace sf::test
