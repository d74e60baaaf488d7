/*
 * Plays scenario files against the game and counts what passed and failed. runFile restarts the
 * game for each file, splits each line into tokens and hands them to execute, which carries out a
 * command or, for expect and until, asks check. Helpers throw CommandError for a line that cannot
 * be carried out; execute catches it, reports it through fail and stops the file, while a failed
 * expect is counted and the file goes on. Game time passes only through runFrames, whose step
 * length comes from fps_. The pass and fail counts add up over files until finish prints them.
 */
#include "app/scenario_runner.h"

#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "app/game.h"
#include "audio/audio_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/temp_folder.h"
#include "engine/random.h"
#include "engine/widgets.h"
#include "services/analytics.h"
#include "services/url_opener.h"

namespace sf {

namespace fs = std::filesystem;

namespace {

// Thrown by the helpers below and by the methods that use them, and caught in execute, which puts
// the command's name before the message. It must not be thrown outside execute, since runFile does
// not catch it.
struct CommandError {
    std::string message;
};

// [[noreturn]] lets callers such as boolean end without a return, and lets a pointer be used
// straight after its null check.
[[noreturn]] void error(std::string message) { throw CommandError{std::move(message)}; }

// `what` completes the message, as in: expected seconds, found "abc". A caller passes a noun
// phrase for what the token should have been.
float number(const std::string& token, const char* what) {
    Value v;
    if (!parseValue(token, ValueKind::Float, v)) error(std::string("expected ") + what + ", found \"" + token + "\"");
    return std::get<float>(v);
}

int integer(const std::string& token, const char* what) {
    Value v;
    if (!parseValue(token, ValueKind::Int, v)) error(std::string("expected ") + what + ", found \"" + token + "\"");
    return std::get<int>(v);
}

bool boolean(const std::string& token) {
    if (token == "true") return true;
    if (token == "false") return false;
    error("expected true or false, found \"" + token + "\"");
}

// Six significant digits hide float noise in messages: 0.1f widened to double is 0.10000000149,
// and prints as 0.1. Numbers are compared unrounded, so two values that print alike can still
// differ.
std::string fmt(double v) {
    std::ostringstream s;
    s << std::setprecision(6) << v;
    return s.str();
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// n counts all the tokens, including the command's name at t[0]. Callers run it before they index
// t, so that a short line gives the usage text instead of a read past the end.
void need(const std::vector<std::string>& t, size_t n, const char* usage) {
    if (t.size() < n) error(std::string("usage: ") + usage);
}

}  // namespace

// Walks the line once with i as the read position; each branch moves i past what it consumed. On
// an unclosed quote it returns false with err set, and tokens then holds just the ones completed
// before it.
bool tokenizeScenarioLine(const std::string& line, std::vector<std::string>& tokens, std::string& err) {
    tokens.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            // Reached only between tokens, so the rest of the line is a comment. That includes a
            // '#' right after a closing quote.
            break;
        } else if (c == '"') {
            // A quoted token is pushed even when it is empty, so "" can stand for an empty
            // argument. A character right after the closing quote starts a new token: "a"b gives a
            // and b.
            std::string tok;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    tok += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    tok += line[i++];
                }
            }
            // The comma expression sets err and then returns false.
            if (!closed) return err = "unclosed quote", false;
            tokens.push_back(std::move(tok));
        } else {
            // A '#' inside a token belongs to it ("Type#k"); only one that starts a token opens a comment.
            size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
            // Runs to the next blank, so a quote inside an unquoted token is an ordinary
            // character: say="hi" is one token with its quotes kept.
            tokens.push_back(line.substr(i, j - i));
            i = j;
        }
    }
    return true;
}

ScenarioRunner::ScenarioRunner(Game& game, std::ostream& out, ScenarioOptions options)
    : game_(game), out_(out), options_(std::move(options)) {}

// The one place that adds to failed_. It flushes at once, so the message is out before the next
// line runs.
void ScenarioRunner::fail(int line, const std::string& message) {
    ++failed_;
    out_ << file_ << ":" << line << ": " << message << "\n";
    out_.flush();
}

// Each step gives the game 1 / fps_ seconds and then closes the input frame, in that order, so the
// game sees the input of a frame before endFrame handles it. A zero or negative n runs nothing.
void ScenarioRunner::runFrames(int n) {
    for (int i = 0; i < n; ++i) {
        game_.frame(1.0f / fps_);
        input().endFrame();
    }
}

void ScenarioRunner::runSeconds(double seconds) {
    // Rounds up to whole frames, less a small margin for float noise. 0.1 read as a float is
    // slightly more than 0.1, and times 60 gives 6.00000009, which would round up to 7 frames;
    // with the margin it gives 6. A negative time gives no frames.
    runFrames(static_cast<int>(std::ceil(seconds * fps_ - 1e-6)));
}

// Runs one file from a fresh game to a reset engine. The order matters: the data folder has to
// exist before the marker is written in it, and both come before the restart that is given the
// folder.
void ScenarioRunner::runFile(const fs::path& file) {
    file_ = file.string();
    std::ifstream in(file);
    if (!in) {
        fail(0, "cannot read the scenario file");
        return;
    }
    // Declared outside the loop so that a temporary folder lasts until the function returns, which
    // is after the engine's reset at the end.
    std::optional<TempFolder> scratch;
    if (options_.dataDir.empty()) scratch.emplace("steelfall-scenario");
    const fs::path dataDir = scratch ? scratch->path() : options_.dataDir;
    fs::create_directories(dataDir);
    std::ofstream(dataDir / kScenarioMarkerFile) << "saved state here is emptied by every scenario file\n";
    // A given data folder is emptied of the game's own files, so that every file starts afresh.
    game_.restart(dataDir, options_.seed, !options_.dataDir.empty());
    // An fps command in an earlier file would otherwise carry over into this one.
    fps_ = 60;

    std::string text;
    int lineNo = 0;
    std::vector<std::string> tokens;
    while (std::getline(in, text)) {
        ++lineNo;
        std::string err;
        // A syntax error ends the file, since the lines after it may depend on what this one was
        // meant to do.
        if (!tokenizeScenarioLine(text, tokens, err)) {
            fail(lineNo, "syntax error: " + err);
            break;
        }
        // Blank lines and pure comments give no tokens. Skipping them here is what lets execute
        // read t[0] unchecked.
        if (tokens.empty()) continue;
        if (!execute(tokens, lineNo)) break;
    }
    game_.engine().reset();
}

// passed_ counts the expect lines that held; an until that holds is not added. Returns 0 if
// nothing failed, else 1.
int ScenarioRunner::finish() {
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    out_.flush();
    return failed_ == 0 ? 0 : 1;
}

// ---- references ---------------------------------------------------------------------------------

ScenarioRunner::Target ScenarioRunner::resolve(const std::string& ref) {
    Engine& e = game_.engine();
    Target t;
    size_t pos = 0;
    // Every successful return leaves t.object set, so callers use it without a check. t.component
    // is set only when the last step named or reached a component.
    if (ref.empty()) error("empty reference");
    if (ref[0] == '/') {
        // The path runs to the first '.' or ':'. In "/A/B:Door.parts[2]" it is "/A/B", and the
        // loop below then handles ":Door" and ".parts[2]" in turn.
        pos = ref.find_first_of(".:", 1);
        const std::string path = ref.substr(0, pos);
        t.object = e.scene().find(path);
        if (!t.object) error("no object at " + path + " in scene \"" + e.scene().name() + "\"");
    } else {
        pos = ref.find_first_of(".:#");
        const std::string name = ref.substr(0, pos);
        const TypeInfo* type = registry().find(name);
        if (!type) error("unknown type " + name);
        // -1 means that no #k was given; then the type must have exactly one live component. With
        // an index, k counts from 0 in the order in which liveComponents returns them.
        int k = -1;
        const bool indexed = pos != std::string::npos && ref[pos] == '#';
        if (indexed) {
            const size_t end = ref.find_first_of(".:", pos + 1);
            k = integer(ref.substr(pos + 1, end - pos - 1), "an index after #");
            pos = end;
        }
        const auto live = e.liveComponents(*type);
        // Has to come before the next test, where a negative k means no index; "#-1" would
        // otherwise be taken for a plain type name.
        if (indexed && k < 0) error("no " + name + "#" + std::to_string(k) + " (" + std::to_string(live.size()) + " live)");
        if (k < 0) {
            if (live.size() != 1)
                error(std::to_string(live.size()) + " live " + name + " components" +
                      (live.empty() ? "" : "; name one as " + name + "#k"));
            k = 0;
        }
        if (k >= static_cast<int>(live.size()))
            error("no " + name + "#" + std::to_string(k) + " (" + std::to_string(live.size()) + " live)");
        t.component = live[static_cast<size_t>(k)];
        t.object = &t.component->gameObject();
    }
    // Each turn takes one separator and the part after it. pos becomes npos once no separator
    // follows, which ends the loop after the last part.
    while (pos != std::string::npos && pos < ref.size()) {
        const char sep = ref[pos];
        const size_t end = ref.find_first_of(".:", pos + 1);
        std::string part = ref.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
        pos = end;
        if (sep == ':') {
            const TypeInfo* type = registry().find(part);
            if (!type) error("unknown type " + part);
            // The search is on the current object, so :Type can also step from one component to
            // another on the same object.
            t.component = detail::findComponent(t.object, *type);
            if (!t.component) error(t.object->path() + " has no " + part);
            continue;
        }
        int index = -1;
        if (const size_t br = part.find('['); br != std::string::npos) {
            if (part.back() != ']') error("expected FIELD[INDEX] in " + ref);
            // In "parts[2]" the bracket is at 5 and the size is 8, so one character from position
            // 6 is read. The name is cut back to "parts" afterwards.
            index = integer(part.substr(br + 1, part.size() - br - 2), "an index");
            part = part.substr(0, br);
        }
        if (!t.component) error(ref + ": name the component of " + t.object->path() + " (REF:Type) before ." + part);
        const FieldInfo* f = t.component->type().field(part);
        if (!f) error(t.component->type().name + " has no field " + part);
        Object* held = f->refAt(*t.component, index);
        if (!held) {
            std::string what = t.component->type().name + "." + part;
            if (index >= 0) what.append("[").append(std::to_string(index)).append("]");
            error(what + " holds nothing");
        }
        // Following a field that holds an object clears the component, so the next .field needs a
        // :Type first. A field that holds a component sets both, and the chain can go straight on.
        if (auto* go = dynamic_cast<GameObject*>(held)) t = {go, nullptr};
        else if (auto* c = dynamic_cast<Component*>(held)) t = {&c->gameObject(), c};
    }
    return t;
}

// Two passes: a component that the reference named is taken if its exact type is listed, and only
// then is the object searched. The search goes in the order of typeNames, so earlier names have
// priority. Names unknown to the registry are skipped.
Component* ScenarioRunner::componentOf(const Target& t, const std::vector<const char*>& typeNames) {
    for (const char* n : typeNames)
        if (t.component && t.component->type().name == n) return t.component;
    for (const char* n : typeNames)
        if (const TypeInfo* type = registry().find(n))
            if (Component* c = detail::findComponent(t.object, *type)) return c;
    return nullptr;
}

// Callers cast the result to the class that matches typeNames, often with an unchecked
// static_cast. The list and the cast therefore have to be changed together.
Component* ScenarioRunner::requireWidget(const std::string& ref, const std::vector<const char*>& typeNames,
                                         const char* what) {
    const Target t = resolve(ref);
    Component* c = componentOf(t, typeNames);
    if (!c) error(t.object->path() + " has no " + what);
    return c;
}

// ---- commands -----------------------------------------------------------------------------------

bool ScenarioRunner::execute(const std::vector<std::string>& t, int line) {
    // Returns true to go on with the next line and false to stop the file. Each branch returns by
    // itself, and one that finds the line wrong throws through error instead.
    const std::string& cmd = t[0];
    try {
        Engine& e = game_.engine();
        Store& store = game_.store();
        if (cmd == "expect") {
            std::string found;
            bool holds = false;
            // A check that does not hold is counted and the file goes on, so one run can report
            // several. An unknown check or a bad reference throws, which stops the file.
            if (!check(t, 1, found, holds)) error("unknown check \"" + (t.size() > 1 ? t[1] : "") + "\"");
            if (holds) ++passed_;
            else fail(line, found);
            return true;
        }
        if (cmd == "until") {
            // Works on a copy so that "within S" can be cut off before check sees the tokens. In
            // `until events "a" within 5` the last two would otherwise be taken for event names.
            // Without the suffix the limit is 30 seconds.
            std::vector<std::string> c(t.begin(), t.end());
            double within = 30;
            if (c.size() >= 3 && c[c.size() - 2] == "within") {
                within = number(c.back(), "seconds after within");
                c.resize(c.size() - 2);
            }
            std::string found;
            bool holds = false;
            const int maxFrames = static_cast<int>(std::ceil(within * fps_ - 1e-6));
            // Checks first and runs a frame after, so a condition that already holds takes no game
            // time. Within 0.5 s at 60 fps this is at most 30 frames and 31 checks, the last one
            // after the final frame.
            for (int i = 0;; ++i) {
                if (!check(c, 1, found, holds)) error("unknown check \"" + (c.size() > 1 ? c[1] : "") + "\"");
                if (holds) return true;
                if (i >= maxFrames) break;
                runFrames(1);
            }
            // Unlike a failed expect, a timeout stops the file, because later lines count on the
            // awaited state. found comes from the last check.
            fail(line, "within " + fmt(within) + " s: " + found);
            return false;
        }
        if (cmd == "store") {
            need(t, 4, "store int|float|string KEY VALUE");
            // The value is parsed before the setter is called, so a token of the wrong kind leaves
            // the store unchanged.
            if (t[1] == "int") store.setInt(t[2], integer(t[3], "an integer"));
            else if (t[1] == "float") store.setFloat(t[2], number(t[3], "a number"));
            else if (t[1] == "string") store.setString(t[2], t[3]);
            else error("store int|float|string KEY VALUE");
            store.commit();
            return true;
        }
        if (cmd == "seed") {
            need(t, 2, "seed N");
            // A negative seed is allowed and wraps modulo 2^64, so it still gives a fixed seed.
            random().seed(static_cast<uint64_t>(integer(t[1], "a seed")));
            return true;
        }
        if (cmd == "fps") {
            need(t, 2, "fps N");
            const float f = number(t[1], "frames per second");
            // Zero is refused because runFrames divides by this; 1000 itself is allowed. The rate
            // sets both the step and the count: at fps 30, wait 2 runs 60 frames of 1/30 s.
            if (f <= 0 || f > 1000) error("fps must be between 0 and 1000");
            fps_ = f;
            return true;
        }
        if (cmd == "launch") {
            if (e.sceneCount() == 0) error("the build list has no scene");
            e.loadScene(0);
            // One frame runs here, as it does after load, so the next line does not meet the game
            // in the state right after the load call.
            runFrames(1);
            return true;
        }
        if (cmd == "load") {
            need(t, 2, "load SCENE");
            // A negative index means that the build list has no such scene. Testing it first turns
            // a misspelt name into a message for this line.
            if (e.buildIndexOf(t[1]) < 0) error("no scene named \"" + t[1] + "\" in the build list");
            e.loadScene(t[1]);
            runFrames(1);
            return true;
        }
        if (cmd == "wait") {
            need(t, 2, "wait SECONDS");
            runSeconds(number(t[1], "seconds"));
            return true;
        }
        if (cmd == "frames") {
            need(t, 2, "frames N");
            runFrames(integer(t[1], "a frame count"));
            return true;
        }
        if (cmd == "click") {
            need(t, 2, "click REF");
            auto* b = static_cast<Button*>(requireWidget(t[1], {"Button"}, "button"));
            // Calls click() directly instead of going through a pointer position, so the states
            // that would keep a player from pressing the button are tested here. The first one
            // that applies is reported.
            if (!b->gameObject().activeInHierarchy()) error("the button " + b->gameObject().path() + " is not active");
            if (!b->enabled()) error("the button " + b->gameObject().path() + " is disabled");
            if (!b->interactable) error("the button " + b->gameObject().path() + " is not interactable");
            e.runInFrame([b] { b->click(); });  // as in play, what the calls destroy goes afterwards
            return true;
        }
        if (cmd == "type") {
            need(t, 3, "type REF \"TEXT\"");
            auto* f = static_cast<InputField*>(requireWidget(t[1], {"InputField"}, "input field"));
            // The text is set before editing ends, so endEdit works on the new text. The lambda
            // holds f and t by reference and must therefore run before execute returns.
            e.runInFrame([&] {
                f->setText(t[2]);
                f->endEdit();
            });
            return true;
        }
        if (cmd == "toggle") {
            need(t, 3, "toggle REF true|false");
            auto* toggle = static_cast<Toggle*>(requireWidget(t[1], {"Toggle"}, "toggle"));
            // Parsed outside the lambda, so a wrong word is reported before the toggle is touched.
            // slide does the same with its number.
            const bool on = boolean(t[2]);
            e.runInFrame([&] { toggle->setIsOn(on); });
            return true;
        }
        if (cmd == "slide") {
            need(t, 3, "slide REF X");
            auto* slider = static_cast<Slider*>(requireWidget(t[1], {"Slider"}, "slider"));
            const float value = number(t[2], "a slider value");
            e.runInFrame([&] { slider->setValue(value); });
            return true;
        }
        if (cmd == "call") {
            need(t, 3, "call REF METHOD [ARG]");
            // With no component named, the loop has no break, so the last component on the object
            // that has the method is used. With one named, only that one is tried, which is why m
            // is tested again below.
            Target target = resolve(t[1]);
            Component* c = target.component;
            if (!c)
                for (auto& comp : target.object->components())
                    if (comp->type().method(t[2])) c = comp.get();
            if (!c) error(target.object->path() + " has no component with an operation " + t[2]);
            const MethodInfo* m = c->type().method(t[2]);
            if (!m) error(c->type().name + " has no operation " + t[2]);
            Value arg;
            // The method's declared kind decides how the token is read. A surplus argument to a
            // method that takes none is refused, so that it is not silently ignored.
            if (m->arg != ValueKind::None) {
                need(t, 4, "call REF METHOD ARG");
                if (!parseValue(t[3], m->arg, arg))
                    error(t[2] + " takes a " + kindName(m->arg) + ", found \"" + t[3] + "\"");
            } else if (t.size() > 3) {
                error(t[2] + " takes no argument");
            }
            e.runInFrame([&] { m->call(*c, arg); });
            return true;
        }
        if (cmd == "set") {
            need(t, 3, "set REF.field VALUE");
            // The last dot separates the field from REF, which may itself be a chain. A dot at
            // position 0 would leave REF empty.
            const size_t dot = t[1].rfind('.');
            if (dot == std::string::npos || dot == 0) error("expected REF.field");
            Target target = resolve(t[1].substr(0, dot));
            const std::string name = t[1].substr(dot + 1);
            Component* c = target.component;
            if (!c)
                for (auto& comp : target.object->components())
                    if (comp->type().field(name)) c = comp.get();
            const FieldInfo* f = c ? c->type().field(name) : nullptr;
            if (!f) error("no field " + name + " on " + target.object->path());
            // Tested before parsing, because scalarKind is only of use for a field that can be set
            // from a scalar.
            if (!f->set) error(c->type().name + "." + name + " is not a number, bool or string field");
            Value v;
            if (!parseValue(t[2], f->scalarKind, v))
                error(c->type().name + "." + name + " holds a " + kindName(f->scalarKind) + ", found \"" + t[2] + "\"");
            // write can still refuse a value of the right kind. It then gives the reason in why,
            // and the line fails with it.
            if (std::string why; !f->write(*c, v, why)) error(c->type().name + "." + name + ": " + why);
            return true;
        }
        if (cmd == "press") {
            need(t, 2, "press ACTION [SECONDS]");
            const Action a = actionFromName(t[1]);
            if (a == Action::Count) error("unknown control \"" + t[1] + "\"");
            // Held before the frames run and released after them, so the game sees the control
            // down for the whole time: one frame without SECONDS, else as many as runSeconds works
            // out.
            input().setHeld(a, true);
            if (t.size() > 2) runSeconds(number(t[2], "seconds"));
            else runFrames(1);
            input().setHeld(a, false);
            return true;
        }
        if (cmd == "move") {
            need(t, 3, "move X Y [SECONDS]");
            // Each axis is clamped by itself, so move 3 -0.5 becomes (1, -0.5), and move 1 1 stays
            // (1, 1), which is longer than 1.
            const Vec2 m{std::clamp(number(t[1], "x"), -1.0f, 1.0f), std::clamp(number(t[2], "y"), -1.0f, 1.0f)};
            input().move = m;
            if (t.size() > 3) runSeconds(number(t[3], "seconds"));
            else runFrames(1);
            // The direction stays set over all the frames above, so it has to be put back to zero
            // or it would go on into the following lines.
            input().move = {0, 0};
            return true;
        }
        if (cmd == "look") {
            need(t, 3, "look YAW PITCH");
            // The preset text is what gets reported if the hook is not set, or if the hook returns
            // false without writing a reason of its own. aim, damage and kill follow the same
            // pattern.
            std::string err = "look is not available yet: no player in this scene";
            if (!gameplayHooks().look || !gameplayHooks().look(number(t[1], "yaw"), number(t[2], "pitch"), err))
                error(err);
            return true;
        }
        if (cmd == "aim") {
            need(t, 2, "aim REF");
            Target target = resolve(t[1]);
            std::string err = "aim is not available yet: no player in this scene";
            if (!gameplayHooks().aim || !gameplayHooks().aim(*target.object, err)) error(err);
            return true;
        }
        if (cmd == "damage") {
            need(t, 3, "damage REF AMOUNT [head]");
            Target target = resolve(t[1]);
            // The fourth token may only be "head". Any other word is an error, so a typing slip
            // does not turn into a hit without it.
            const bool head = t.size() > 3 && t[3] == "head";
            if (t.size() > 3 && !head) error("expected head, found \"" + t[3] + "\"");
            std::string err = "damage is not available yet: nothing here takes damage";
            if (!gameplayHooks().damage || !gameplayHooks().damage(*target.object, number(t[2], "an amount"), head, err))
                error(err);
            return true;
        }
        if (cmd == "kill") {
            need(t, 2, "kill REF|all [head]");
            // A null target is how the hook is told to take all, so "all" is never looked up as a
            // reference.
            GameObject* target = t[1] == "all" ? nullptr : resolve(t[1]).object;
            const bool head = t.size() > 2 && t[2] == "head";
            if (t.size() > 2 && !head) error("expected head, found \"" + t[2] + "\"");
            std::string err = "kill is not available yet: there are no fighters";
            if (!gameplayHooks().kill || !gameplayHooks().kill(target, head, err)) error(err);
            return true;
        }
        if (cmd == "place") {
            // Three tokens are enough to see at t[2] which form this is. Each form then asks for
            // its own five.
            need(t, 3, "place REF X Y Z [YAW] | place REF near REF2 DISTANCE");
            GameObject* obj = resolve(t[1]).object;
            if (t[2] == "near") {
                need(t, 5, "place REF near REF2 DISTANCE");
                GameObject* other = resolve(t[3]).object;
                // DISTANCE is measured along the forward direction of REF2, so a negative one
                // lands behind it. With REF2 at the origin facing (0, 0, 1), a distance of 2 gives
                // (0, 0, 2).
                const Vec3 at = other->transform().position() + other->transform().forward() * number(t[4], "a distance");
                obj->transform().setPosition(at);
                Vec3 toward = other->transform().position() - at;
                // Drops the height difference so that the object turns to face REF2 without
                // tilting up or down. If almost nothing is left, as at distance 0, there is no
                // direction to face and the rotation stays as it was.
                toward.y = 0;
                if (glm::length(toward) > 1e-4f) obj->transform().setRotation(lookRotation(toward));
            } else {
                need(t, 5, "place REF X Y Z [YAW]");
                obj->transform().setPosition({number(t[2], "x"), number(t[3], "y"), number(t[4], "z")});
                // Without YAW the rotation is kept. With it, the other two angles are set to 0.
                if (t.size() > 5) obj->transform().setEulerAngles({0, number(t[5], "a yaw"), 0});
            }
            return true;
        }
        if (cmd == "events" || cmd == "sounds" || cmd == "log") {
            // clear is the one form these commands have. After it, checks such as event, sound and
            // log see only what was recorded later in the file.
            if (t.size() < 2 || t[1] != "clear") error(cmd + " clear");
            if (cmd == "events") analytics().clear();
            else if (cmd == "sounds") audio().clearRecord();
            else log().clear();
            return true;
        }
        if (cmd == "dump") {
            need(t, 2, "dump store|events|sounds|tree|REF");
            // An inner catch, so that a wrong REF prints a note and the file goes on without a
            // failure counted. A missing argument is tested before it and does fail the line.
            try {
                dump(t[1]);
            } catch (const CommandError& ce) {
                out_ << file_ << ":" << line << ": dump: " << ce.message << "\n";  // never a failure
            }
            return true;
        }
        error("unknown command \"" + cmd + "\"");
    } catch (const CommandError& ce) {
        // Only CommandError is handled here; other exceptions pass through. Returning false ends
        // the file, as the lines that follow may rest on what this one did not do.
        fail(line, cmd + ": " + ce.message);
        return false;
    }
}

// ---- checks -------------------------------------------------------------------------------------

bool ScenarioRunner::check(const std::vector<std::string>& t, size_t i, std::string& found, bool& holds) {
    // i is the position of the check's name, 1 for both expect and until. Returns false if there
    // is no such check, leaving the caller to report it; otherwise holds has the result. found is
    // filled in either way, though callers print it only on a failure.
    if (t.size() <= i) return false;
    Engine& e = game_.engine();
    Store& store = game_.store();
    const std::string& what = t[i];
    // k counts from the check's name, so with i = 1, arg(2) needs four tokens and returns t[3].
    // Once arg(2) has passed, t[i + 1] can be read directly, which several branches do.
    auto arg = [&](size_t k, const char* usage) -> const std::string& {
        need(t, i + k + 1, usage);
        return t[i + k];
    };
    // tol returns the optional tolerance at k, or 0.0001 if the line ends before it. near adds
    // 1e-9, so that a difference equal to the tolerance is not lost to rounding.
    auto tol = [&](size_t k) { return t.size() > i + k ? number(t[i + k], "a tolerance") : 0.0001f; };
    auto near = [](double a, double b, double tolerance) { return std::abs(a - b) <= tolerance + 1e-9; };

    if (what == "scene") {
        const std::string& name = arg(1, "expect scene NAME");
        holds = e.scene().name() == name;
        found = "expected scene " + inQuotes(name) + ", found " + inQuotes(e.scene().name());
    } else if (what == "active" || what == "inactive") {
        const Target target = resolve(arg(1, "expect active|inactive REF"));
        const bool active = target.object->activeInHierarchy();
        // One comparison serves both words: for inactive the right side is false, so the check
        // holds when the object is not active.
        holds = active == (what == "active");
        found = "expected " + t[i + 1] + " " + what + ", found " + (active ? "active" : "inactive");
    } else if (what == "text") {
        const std::string& want = arg(2, "expect text REF \"TEXT\"");
        Component* c = requireWidget(t[i + 1], {"Text", "InputField", "TextMesh"}, "text, input field or 3D text");
        std::string shown;
        // The three types keep their text in different places, so each is read in its own way. The
        // final cast relies on the list above having no fourth type.
        if (auto* x = dynamic_cast<Text*>(c)) shown = x->text;
        else if (auto* f = dynamic_cast<InputField*>(c)) shown = f->text();
        else shown = static_cast<TextMesh*>(c)->text;
        holds = shown == want;
        found = "expected text " + inQuotes(want) + ", found " + inQuotes(shown);
    } else if (what == "store") {
        const std::string& type = arg(1, "expect store int|float|string|absent KEY [VALUE]");
        const std::string& key = arg(2, "expect store TYPE KEY VALUE");
        // Empty for a key that was never written. The note "(absent)" then tells a value that was
        // only read as a default from one that is really stored.
        const auto actualType = store.typeOf(key);
        const std::string absentNote = actualType ? "" : " (absent)";
        if (type == "absent") {
            holds = !actualType;
            found = "expected " + key + " absent, found it written";
        } else if (type == "int") {
            const int want = integer(arg(3, "expect store int KEY N"), "an integer");
            // The stored type has to match as well as the value. A key stored as a float fails
            // here even if the numbers agree, and the message then names the type found instead of
            // a value.
            holds = actualType == StoreType::Int && store.getInt(key) == want;
            found = "expected " + key + " = " + std::to_string(want) + ", found " +
                    (actualType && actualType != StoreType::Int ? std::string("a ") + storeTypeName(*actualType)
                                                                : std::to_string(store.getInt(key)) + absentNote);
        } else if (type == "float") {
            const float want = number(arg(3, "expect store float KEY X [TOL]"), "a number");
            holds = actualType == StoreType::Float && near(store.getFloat(key), want, tol(4));
            found = "expected " + key + " = " + fmt(want) + ", found " +
                    (actualType && actualType != StoreType::Float ? std::string("a ") + storeTypeName(*actualType)
                                                                  : fmt(store.getFloat(key)) + absentNote);
        } else if (type == "string") {
            const std::string& want = arg(3, "expect store string KEY \"TEXT\"");
            holds = actualType == StoreType::String && store.getString(key) == want;
            found = "expected " + key + " = " + inQuotes(want) + ", found " +
                    (actualType && actualType != StoreType::String ? std::string("a ") + storeTypeName(*actualType)
                                                                   : inQuotes(store.getString(key)) + absentNote);
        } else {
            error("expect store int|float|string|absent KEY [VALUE]");
        }
    } else if (what == "field") {
        const std::string& ref = arg(1, "expect field REF.field VALUE [TOL]");
        const std::string& want = arg(2, "expect field REF.field VALUE [TOL]");
        const size_t dot = ref.rfind('.');
        if (dot == std::string::npos || dot == 0) error("expected REF.field");
        const Target target = resolve(ref.substr(0, dot));
        const std::string name = ref.substr(dot + 1);
        Component* c = target.component;
        if (!c)
            for (auto& comp : target.object->components())
                if (comp->type().field(name)) c = comp.get();
        const FieldInfo* f = c ? c->type().field(name) : nullptr;
        if (!f) error("no field " + name + " on " + target.object->path());
        if (!f->get) error(c->type().name + "." + name + " is not a number, bool or string field");
        const Value v = f->get(*c);
        // The kind of value the field returns decides how the wanted token is read. An int field
        // is compared as a number, so a tolerance works there too: `30 2` accepts 28 to 32. Bool
        // and string have to match exactly, and a tolerance after them is not read.
        if (auto* x = std::get_if<float>(&v)) holds = near(*x, number(want, "a number"), tol(3));
        else if (auto* n = std::get_if<int>(&v)) holds = near(*n, number(want, "a number"), tol(3));
        else if (auto* b = std::get_if<bool>(&v)) holds = *b == boolean(want);
        else if (auto* s = std::get_if<std::string>(&v)) holds = *s == want;
        found = "expected " + ref + " = " + want + ", found " + toString(v);
    } else if (what == "timescale") {
        const float want = number(arg(1, "expect timescale X"), "a number");
        holds = near(e.time().timeScale, want, 0.0001);
        found = "expected time scale " + fmt(want) + ", found " + fmt(e.time().timeScale);
    } else if (what == "volume") {
        const float want = number(arg(1, "expect volume X"), "a number");
        holds = near(audio().globalVolume(), want, 0.0001);
        found = "expected volume " + fmt(want) + ", found " + fmt(audio().globalVolume());
    } else if (what == "fill") {
        const float want = number(arg(2, "expect fill REF X [TOL]"), "a number");
        auto* img = static_cast<Image*>(requireWidget(t[i + 1], {"Image"}, "image"));
        holds = near(img->fillAmount(), want, tol(3));
        found = "expected fill " + fmt(want) + ", found " + fmt(img->fillAmount());
    } else if (what == "color") {
        // With i = 1 this asks for seven tokens, so alpha cannot be left out. A tolerance after it
        // applies to each of the four channels separately.
        need(t, i + 6, "expect color REF R G B A [TOL]");
        const Color want{number(t[i + 2], "red"), number(t[i + 3], "green"), number(t[i + 4], "blue"),
                         number(t[i + 5], "alpha")};
        Component* c = requireWidget(t[i + 1], {"Image", "Text", "TextMesh"}, "image or text");
        Color have;
        if (auto* img = dynamic_cast<Image*>(c)) have = img->color;
        else if (auto* txt = dynamic_cast<Text*>(c)) have = txt->color;
        else have = static_cast<TextMesh*>(c)->color;
        const float tl = tol(6);
        holds = near(have.r, want.r, tl) && near(have.g, want.g, tl) && near(have.b, want.b, tl) &&
                near(have.a, want.a, tl);
        found = "expected colour " + fmt(want.r) + " " + fmt(want.g) + " " + fmt(want.b) + " " + fmt(want.a) +
                ", found " + fmt(have.r) + " " + fmt(have.g) + " " + fmt(have.b) + " " + fmt(have.a);
    } else if (what == "enabled") {
        const bool want = boolean(arg(2, "expect enabled REF true|false"));
        const Target target = resolve(t[i + 1]);
        Component* c = target.component;
        // Picks the first component that is neither a Behaviour nor the RectTransform, and stops
        // there, whereas field takes the last match. To ask about another component, name it with
        // REF:Type.
        if (!c)
            for (auto& comp : target.object->components())
                if (!dynamic_cast<Behaviour*>(comp.get()) && comp->type().name != "RectTransform") {
                    c = comp.get();
                    break;
                }
        if (!c) error(target.object->path() + " has no widget or renderer");
        holds = c->enabled() == want;
        found = "expected " + c->type().name + " enabled " + (want ? "true" : "false") + ", found " +
                (c->enabled() ? "true" : "false");
    } else if (what == "interactable") {
        const bool want = boolean(arg(2, "expect interactable REF true|false"));
        Component* c = requireWidget(t[i + 1], {"Button", "Toggle", "Slider", "InputField"}, "button");
        bool have = false;
        // interactable is read from each of the four classes separately. The last cast relies on
        // the list above, so a type added there needs its own branch here.
        if (auto* b = dynamic_cast<Button*>(c)) have = b->interactable;
        else if (auto* tg = dynamic_cast<Toggle*>(c)) have = tg->interactable;
        else if (auto* s = dynamic_cast<Slider*>(c)) have = s->interactable;
        else have = static_cast<InputField*>(c)->interactable;
        holds = have == want;
        found = std::string("expected interactable ") + (want ? "true" : "false") + ", found " + (have ? "true" : "false");
    } else if (what == "count") {
        const std::string& name = arg(1, "expect count TYPE N");
        const int want = integer(arg(2, "expect count TYPE N"), "a count");
        const TypeInfo* type = registry().find(name);
        if (!type) error("unknown type " + name);
        const int have = static_cast<int>(e.liveComponents(*type).size());
        holds = have == want;
        found = "expected " + std::to_string(want) + " live " + name + ", found " + std::to_string(have);
    } else if (what == "event" || what == "no-event") {
        const std::string& name = arg(1, "expect event \"NAME\"");
        const auto& names = analytics().names();
        // The whole name must match, and one occurrence anywhere in the record is enough. no-event
        // holds when there is none.
        const bool sent = std::find(names.begin(), names.end(), name) != names.end();
        holds = sent == (what == "event");
        found = "expected event " + inQuotes(name) + (what == "event" ? " sent, found it not sent" : " not sent, found it sent");
    } else if (what == "events") {
        // All the tokens after the name form the expected list, which must equal the record in
        // order and number, repeats included. With no names given, the check holds only if no
        // event was sent.
        std::vector<std::string> want(t.begin() + static_cast<long>(i) + 1, t.end());
        const auto& names = analytics().names();
        holds = names == want;
        auto list = [](const std::vector<std::string>& v) {
            std::string s;
            for (auto& n : v) {
                if (!s.empty()) s += ' ';
                s += inQuotes(n);
            }
            return s.empty() ? std::string("none") : s;
        };
        found = "expected events " + list(want) + ", found " + list(names);
    } else if (what == "sound" || what == "no-sound") {
        const std::string& name = arg(1, "expect sound CLIP");
        const auto& started = audio().started();
        const bool played = std::find(started.begin(), started.end(), name) != started.end();
        holds = played == (what == "sound");
        found = "expected sound " + name + (what == "sound" ? " started, found it not started" : " not started, found it started");
    } else if (what == "log") {
        const std::string& text = arg(1, "expect log \"TEXT\"");
        holds = false;
        // A part of a line is enough here, unlike event and sound, which compare whole names.
        for (const std::string& l : log().lines())
            if (l.find(text) != std::string::npos) holds = true;
        found = "expected a log line with " + inQuotes(text) + ", found none";
    } else if (what == "url") {
        const std::string& text = arg(1, "expect url \"TEXT\"");
        const std::string& last = urlOpener().lastRequested();
        // Only the latest request is compared, and TEXT may be any part of it. Before any request
        // the check fails.
        holds = !last.empty() && last.find(text) != std::string::npos;
        found = "expected a URL with " + inQuotes(text) + ", found " + (last.empty() ? "none" : inQuotes(last));
    } else if (what == "quit") {
        holds = e.quitRequested();
        found = "expected the game to ask to quit, found it running";
    } else {
        return false;
    }
    return true;
}

// ---- dump ---------------------------------------------------------------------------------------

void ScenarioRunner::dump(const std::string& what) {
    Engine& e = game_.engine();
    if (what == "store") {
        // One line per entry with key, type and value. Strings are quoted, so blanks at their ends
        // can be seen.
        for (const StoreEntry& en : game_.store().entries()) {
            out_ << "  " << en.key << " " << storeTypeName(en.value.type) << " ";
            if (en.value.type == StoreType::Int) out_ << en.value.i;
            else if (en.value.type == StoreType::Float) out_ << fmt(en.value.f);
            else out_ << inQuotes(en.value.s);
            out_ << "\n";
        }
    } else if (what == "events") {
        for (const std::string& n : analytics().names()) out_ << "  " << inQuotes(n) << "\n";
    } else if (what == "sounds") {
        for (const std::string& n : audio().started()) out_ << "  " << n << "\n";
    } else if (what == "tree") {
        out_ << "  scene " << inQuotes(e.scene().name()) << " (build index " << e.scene().buildIndex() << ")\n";
        e.scene().forEach([&](GameObject& o) {
            // Depth is found by walking up the parents, so a root has 0 and is printed with two
            // spaces, a grandchild with six.
            int depth = 0;
            for (GameObject* p = o.parent(); p; p = p->parent()) ++depth;
            out_ << "  " << std::string(static_cast<size_t>(depth) * 2, ' ') << o.name()
                 << (o.activeInHierarchy() ? "" : " (inactive)");
            for (auto& c : o.components()) out_ << " [" << c->type().name << "]";
            out_ << "\n";
        });
    } else {
        // Shows the whole object with all its components, even if the reference names just one of
        // them.
        const Target target = resolve(what);
        GameObject& o = *target.object;
        const Vec3 p = o.transform().position();
        out_ << "  " << o.path() << (o.activeInHierarchy() ? " active" : " inactive") << " tag " << o.tag()
             << " layer " << o.layer() << " at " << fmt(p.x) << " " << fmt(p.y) << " " << fmt(p.z) << "\n";
        for (auto& c : o.components()) {
            out_ << "    " << c->type().name << (c->enabled() ? "" : " (disabled)") << "\n";
            // Goes from the component's own type up through its bases, so its own fields come
            // before inherited ones. Fields without a getter are left out, as there is no value to
            // print.
            for (const TypeInfo* ty = &c->type(); ty; ty = ty->base)
                for (const FieldInfo& f : ty->fields)
                    if (f.get) out_ << "      " << f.name << " = " << toString(f.get(*c)) << "\n";
        }
    }
}

}  // namespace sf
