#include "app/scenario_language.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "app/game.h"
#include "app/scenario_reference.h"
#include "audio/audio_system.h"
#include "engine/gameplay_hooks.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/widgets.h"
#include "services/analytics.h"
#include "services/url_opener.h"

namespace sf {

namespace {

using Kind = ScenarioEntry::Kind;

// Six significant digits without trailing zeros, so a float such as 0.1f prints as 0.1 in messages
// and dumps, and 1234567 prints as 1.23457e+06.
std::string fmt(double v) {
    std::ostringstream s;
    s << std::setprecision(6) << v;
    return s.str();
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

const char* trueFalse(bool b) { return b ? "true" : "false"; }

// The extra 1e-9 absorbs rounding of the tolerance itself: 0.0001f is slightly below 0.0001 as a
// double, so a difference of exactly 0.0001 would otherwise fail. A NaN on either side is never
// near.
bool near(double a, double b, double tolerance) { return std::abs(a - b) <= tolerance + 1e-9; }

Engine& engineOf(ScenarioSession& s) { return s.game.engine(); }

// Here a[0] is the check's own name, so callers must already have dropped the leading expect or
// until. An empty line is reported as an unknown check with an empty name.
CheckOutcome runCheck(ScenarioSession& s, const ScenarioArgs& a) {
    const ScenarioEntry* entry = a.size() > 0 ? findScenarioEntry(Kind::Check, a[0]) : nullptr;
    if (!entry) scenarioError("unknown check \"" + (a.size() > 0 ? a[0] : "") + "\"");
    return entry->check(s, a);
}

// A player control held for the line's seconds, or one frame.
void holdFor(ScenarioSession& s, const ScenarioArgs& a, size_t secondsAt) {
    // Leaving the seconds out gives one frame, but writing 0 gives none, because framesFor(0) is
    // 0.
    if (a.size() > secondsAt) s.runSeconds(scenarioNumber(a[secondsAt], "seconds"));
    else s.runFrames(1);
}

// An optional trailing "head" after the line's other arguments.
bool headshot(const ScenarioArgs& a, size_t at) {
    // Any other word in this place is an error, so a misspelt head cannot pass as an ordinary hit.
    const bool head = a.size() > at && a[at] == "head";
    if (a.size() > at && !head) scenarioError("expected head, found \"" + a[at] + "\"");
    return head;
}

// ---- set-up and time ----------------------------------------------------------------------------

void storeCommand(ScenarioSession& s, const ScenarioArgs& a) {
    // The count includes the command word: a[0] is "store", a[1] the type, a[2] the key and a[3]
    // the value.
    a.need(4, "store int|float|string KEY VALUE");
    Store& store = s.game.store();
    if (a[1] == "int") store.setInt(a[2], scenarioInteger(a[3], "an integer"));
    else if (a[1] == "float") store.setFloat(a[2], scenarioNumber(a[3], "a number"));
    else if (a[1] == "string") store.setString(a[2], a[3]);
    else scenarioError("store int|float|string KEY VALUE");
    // Reached only when one of the three types matched, since scenarioError leaves the function by
    // throwing.
    store.commit();
}

void seedCommand(ScenarioSession&, const ScenarioArgs& a) {
    a.need(2, "seed N");
    const int seed = scenarioInteger(a[1], "a seed");
    // Must come before the cast to an unsigned type, which would turn -1 into
    // 18446744073709551615.
    if (seed < 0) scenarioError("expected a seed of 0 or more, found " + a[1]);
    random().seed(static_cast<uint64_t>(seed));
}

void fpsCommand(ScenarioSession& s, const ScenarioArgs& a) {
    a.need(2, "fps N");
    const float f = scenarioNumber(a[1], "frames per second");
    // runFrames divides by fps and framesFor multiplies by it, so zero or a negative rate must not
    // get into the session.
    if (f <= 0 || f > 1000) scenarioError("fps must be between 0 and 1000");
    s.fps = f;
}

void launchCommand(ScenarioSession& s, const ScenarioArgs&) {
    Engine& e = engineOf(s);
    if (e.sceneCount() == 0) scenarioError("the build list has no scene");
    e.dropAsyncLoads();  // a new run of the game: nothing of the last one is still loading
    e.loadScene(0);
    s.runFrames(1);
}

void loadCommand(ScenarioSession& s, const ScenarioArgs& a) {
    a.need(2, "load SCENE");
    Engine& e = engineOf(s);
    if (e.buildIndexOf(a[1]) < 0) scenarioError("no scene named \"" + a[1] + "\" in the build list");
    e.dropAsyncLoads();  // a load asked for by the scene left behind would replace this one later
    e.loadScene(a[1]);
    s.runFrames(1);
}

void waitCommand(ScenarioSession& s, const ScenarioArgs& a) {
    a.need(2, "wait SECONDS");
    s.runSeconds(scenarioNumber(a[1], "seconds"));
}

void framesCommand(ScenarioSession& s, const ScenarioArgs& a) {
    a.need(2, "frames N");
    s.runFrames(scenarioInteger(a[1], "a frame count"));
}

void untilCommand(ScenarioSession& s, const ScenarioArgs& a) {
    std::vector<std::string> line = a.line();
    double within = 30;
    if (line.size() >= 3 && line[line.size() - 2] == "within") {
        within = scenarioNumber(line.back(), "seconds after within");
        line.resize(line.size() - 2);
    }
    const ScenarioArgs check(line, 1);
    const int maxFrames = s.framesFor(within);
    CheckOutcome outcome;
    for (int i = 0;; ++i) {
        // What the check names may come with a later frame (a scene still loading): until then the
        // check does not hold.
        try {
            outcome = runCheck(s, check);
        } catch (const ScenarioError& e) {
            if (!e.unresolved) throw;
            outcome = {false, e.message};
        }
        if (outcome.holds) return;
        if (i >= maxFrames) break;
        s.runFrames(1);
    }
    throw ScenarioError{"within " + fmt(within) + " s: " + outcome.found, true};
}

// ---- acting as the player or a designer ---------------------------------------------------------

void clickCommand(ScenarioSession& s, const ScenarioArgs& a) {
    a.need(2, "click REF");
    auto& b = requireWidgetOf<Button>(engineOf(s), a[1], {"Button"}, "button");
    const std::string path = b.gameObject().path();
    // The click goes ahead only when the object is active, the component enabled and the button
    // interactable. Each case has its own message, so a scenario shows which one stopped it.
    if (!b.gameObject().activeInHierarchy()) scenarioError("the button " + path + " is not active");
    if (!b.enabled()) scenarioError("the button " + path + " is disabled");
    if (!b.interactable) scenarioError("the button " + path + " is not interactable");
    engineOf(s).runInFrame([&b] { b.click(); });  // as in play, what the calls destroy goes afterwards
}

void typeCommand(ScenarioSession& s, const ScenarioArgs& a) {
    a.need(3, "type REF \"TEXT\"");
    auto& f = requireWidgetOf<InputField>(engineOf(s), a[1], {"InputField"}, "input field");
    // The text is set and the edit ended within one runInFrame call, in that order, so that ending
    // the edit finds the new text in place.
    engineOf(s).runInFrame([&] {
        f.setText(a[2]);
        f.endEdit();
    });
}

void toggleCommand(ScenarioSession& s, const ScenarioArgs& a) {
    a.need(3, "toggle REF true|false");
    auto& toggle = requireWidgetOf<Toggle>(engineOf(s), a[1], {"Toggle"}, "toggle");
    // Parsed before runInFrame, so a word that is not a boolean fails the line without touching
    // the toggle.
    const bool on = scenarioBoolean(a[2]);
    engineOf(s).runInFrame([&] { toggle.setIsOn(on); });
}

void slideCommand(ScenarioSession& s, const ScenarioArgs& a) {
    a.need(3, "slide REF X");
    auto& slider = requireWidgetOf<Slider>(engineOf(s), a[1], {"Slider"}, "slider");
    const float value = scenarioNumber(a[2], "a slider value");
    engineOf(s).runInFrame([&] { slider.setValue(value); });
}

// Calls a named operation on a component. When the reference names a component, that one must have
// the operation; when it names only an object, its components are searched for one that has it.
void callCommand(ScenarioSession& s, const ScenarioArgs& a) {
    a.need(3, "call REF METHOD [ARG]");
    const ScenarioTarget target = resolveReference(engineOf(s), a[1]);
    const std::string& method = a[2];
    Component* c = target.component;
    // The loop has no break, so when several components offer the operation, the last one in the
    // object's order is called.
    if (!c)
        for (auto& comp : target.object->components())
            if (comp->type().method(method)) c = comp.get();
    if (!c) scenarioError(target.object->path() + " has no component with an operation " + method);
    const MethodInfo* m = c->type().method(method);
    // Reached with no method only when the reference itself named the component, as the search
    // above picks only components that have it.
    if (!m) scenarioError(c->type().name + " has no operation " + method);
    Value arg;
    // The declared kind decides how the word is read: an operation with an argument must get one
    // that parses as that kind, and one without refuses any extra word.
    if (m->arg != ValueKind::None) {
        a.need(4, "call REF METHOD ARG");
        if (!parseValue(a[3], m->arg, arg))
            scenarioError(method + " takes a " + kindName(m->arg) + ", found \"" + a[3] + "\"");
    } else if (a.size() > 3) {
        scenarioError(method + " takes no argument");
    }
    // The lambda refers to locals of this function, so it depends on runInFrame calling it before
    // returning.
    engineOf(s).runInFrame([&] { m->call(*c, arg); });
}

void setCommand(ScenarioSession& s, const ScenarioArgs& a) {
    a.need(3, "set REF.field VALUE");
    const ScenarioField f = resolveField(engineOf(s), a[1]);
    const ValueKind kind = f.kind();
    if (kind == ValueKind::None) scenarioError(f.label() + " is not a number, bool or string field");
    Value v;
    if (!parseValue(a[2], kind, v)) scenarioError(f.label() + " holds a " + kindName(kind) + ", found \"" + a[2] + "\"");
    f.write(v);
}

void pressCommand(ScenarioSession& s, const ScenarioArgs& a) {
    a.need(2, "press ACTION [SECONDS]");
    const Action action = actionFromName(a[1]);
    // Action::Count is the answer for a name that matches no control, so it must not reach
    // setHeld.
    if (action == Action::Count) scenarioError("unknown control \"" + a[1] + "\"");
    // The control stays down through all the frames of holdFor and is let go after the last, so
    // the next line starts with it up.
    input().setHeld(action, true);
    holdFor(s, a, 2);
    input().setHeld(action, false);
}

void moveCommand(ScenarioSession& s, const ScenarioArgs& a) {
    a.need(3, "move X Y [SECONDS]");
    // Each axis is limited on its own: "move 2 -0.5" gives (1, -0.5), and "move 1 1" stays (1, 1)
    // without being scaled to length 1.
    input().move = {std::clamp(scenarioNumber(a[1], "x"), -1.0f, 1.0f), std::clamp(scenarioNumber(a[2], "y"), -1.0f, 1.0f)};
    holdFor(s, a, 3);
    // The stick goes back to the centre once the frames have run, so movement does not carry on
    // into the following lines.
    input().move = {0, 0};
}

void lookCommand(ScenarioSession&, const ScenarioArgs& a) {
    a.need(3, "look YAW PITCH");
    // The message starts as the one for a missing hook. A hook that is there but returns false can
    // replace it through err; aim, damage and kill work the same way.
    std::string err = "look is not available yet: no player in this scene";
    if (!gameplayHooks().look ||
        !gameplayHooks().look(scenarioNumber(a[1], "yaw"), scenarioNumber(a[2], "pitch"), err))
        scenarioError(err);
}

void aimCommand(ScenarioSession& s, const ScenarioArgs& a) {
    a.need(2, "aim REF");
    const ScenarioTarget target = resolveReference(engineOf(s), a[1]);
    std::string err = "aim is not available yet: no player in this scene";
    // The hook is tested before it is called, so a scene where nothing has set it gives the
    // prepared message and not a call through an empty function.
    if (!gameplayHooks().aim || !gameplayHooks().aim(*target.object, err)) scenarioError(err);
}

void damageCommand(ScenarioSession& s, const ScenarioArgs& a) {
    a.need(3, "damage REF AMOUNT [head]");
    const ScenarioTarget target = resolveReference(engineOf(s), a[1]);
    // Read before the hook is tried, so a wrong fourth word is reported even where nothing takes
    // damage.
    const bool head = headshot(a, 3);
    std::string err = "damage is not available yet: nothing here takes damage";
    if (!gameplayHooks().damage ||
        !gameplayHooks().damage(*target.object, scenarioNumber(a[2], "an amount"), head, err))
        scenarioError(err);
}

void killCommand(ScenarioSession& s, const ScenarioArgs& a) {
    a.need(2, "kill REF|all [head]");
    // A null target stands for all of them, which makes "all" a reserved word here that is not
    // resolved as a reference.
    GameObject* target = a[1] == "all" ? nullptr : resolveReference(engineOf(s), a[1]).object;
    const bool head = headshot(a, 2);
    std::string err = "kill is not available yet: there are no fighters";
    if (!gameplayHooks().kill || !gameplayHooks().kill(target, head, err)) scenarioError(err);
}

// Either puts an object at given coordinates or in front of another one, facing it. With the other
// at the origin, its forward (0, 0, 1) and a distance of 3, the object goes to (0, 0, 3) and looks
// along (0, 0, -1).
void placeCommand(ScenarioSession& s, const ScenarioArgs& a) {
    a.need(3, "place REF X Y Z [YAW] | place REF near REF2 DISTANCE");
    Transform& moved = resolveReference(engineOf(s), a[1]).object->transform();
    if (a[2] == "near") {
        // The first check asked for only three words because the two forms are told apart by a[2];
        // both then need five.
        a.need(5, "place REF near REF2 DISTANCE");
        const Transform& other = resolveReference(engineOf(s), a[3]).object->transform();
        const Vec3 at = other.position() + other.forward() * scenarioNumber(a[4], "a distance");
        moved.setPosition(at);
        Vec3 toward = other.position() - at;
        // Dropping the height keeps the object upright when the other one's forward points up or
        // down.
        toward.y = 0;
        // At distance 0, or straight above or below, no horizontal direction is left to look
        // along, so the old rotation stays.
        if (glm::length(toward) > 1e-4f) moved.setRotation(lookRotation(toward));
    } else {
        a.need(5, "place REF X Y Z [YAW]");
        moved.setPosition({scenarioNumber(a[2], "x"), scenarioNumber(a[3], "y"), scenarioNumber(a[4], "z")});
        // Giving a yaw sets pitch and roll to 0 as well; leaving it out keeps the whole rotation
        // as it was.
        if (a.size() > 5) moved.setEulerAngles({0, scenarioNumber(a[5], "a yaw"), 0});
    }
}

// events clear / sounds clear / log clear
void clearCommand(ScenarioSession&, const ScenarioArgs& a) {
    // One handler serves three commands and tells them apart by a[0]. The last branch below takes
    // whatever is not events or sounds, so a new command registered with this handler needs a
    // branch of its own.
    if (a.size() < 2 || a[1] != "clear") scenarioError(a[0] + " clear");
    if (a[0] == "events") analytics().clear();
    else if (a[0] == "sounds") audio().clearRecord();
    else log().clear();
}

void dumpWhat(ScenarioSession& s, const std::string& what) {
    std::ostream& out = s.out;
    Engine& e = engineOf(s);
    if (what == "store") {
        for (const StoreEntry& en : s.game.store().entries()) {
            out << "  " << en.key << " " << storeTypeName(en.value.type) << " ";
            if (en.value.type == StoreType::Int) out << en.value.i;
            else if (en.value.type == StoreType::Float) out << fmt(en.value.f);
            else out << inQuotes(en.value.s);
            out << "\n";
        }
    } else if (what == "events") {
        for (const std::string& n : analytics().names()) out << "  " << inQuotes(n) << "\n";
    } else if (what == "sounds") {
        for (const std::string& n : audio().started()) out << "  " << n << "\n";
    } else if (what == "tree") {
        out << "  scene " << inQuotes(e.scene().name()) << " (build index " << e.scene().buildIndex() << ")\n";
        e.scene().forEach([&](GameObject& o) {
            int depth = 0;
            for (GameObject* p = o.parent(); p; p = p->parent()) ++depth;
            out << "  " << std::string(static_cast<size_t>(depth) * 2, ' ') << o.name()
                << (o.activeInHierarchy() ? "" : " (inactive)");
            for (auto& c : o.components()) out << " [" << c->type().name << "]";
            out << "\n";
        });
    } else {
        GameObject& o = *resolveReference(e, what).object;
        const Vec3 p = o.transform().position();
        out << "  " << o.path() << (o.activeInHierarchy() ? " active" : " inactive") << " tag " << o.tag()
            << " layer " << o.layer() << " at " << fmt(p.x) << " " << fmt(p.y) << " " << fmt(p.z) << "\n";
        for (auto& c : o.components()) {
            out << "    " << c->type().name << (c->enabled() ? "" : " (disabled)") << "\n";
            for (const TypeInfo* ty = &c->type(); ty; ty = ty->base)
                for (const FieldInfo& f : ty->fields) {
                    if (f.get) out << "      " << f.name << " = " << toString(f.get(*c)) << "\n";
                    if (!f.getAt) continue;
                    out << "      " << f.name << " = [";
                    for (int i = 0, n = f.countOf(*c); i < n; ++i) out << (i ? ", " : "") << toString(f.getAt(*c, i));
                    out << "]\n";
                }
        }
    }
}

void dumpCommand(ScenarioSession& s, const ScenarioArgs& a) {
    // This stands outside the try, so a dump with no word still fails as a usage error; only a
    // ScenarioError from dumpWhat becomes a note.
    a.need(2, "dump store|events|sounds|tree|REF");
    try {
        dumpWhat(s, a[1]);
    } catch (const ScenarioError& e) {
        s.out << s.notePrefix << "dump: " << e.message << "\n";  // never a failure
    }
}

// ---- checks -------------------------------------------------------------------------------------

CheckOutcome sceneCheck(ScenarioSession& s, const ScenarioArgs& a) {
    const std::string& name = a.arg(1, "expect scene NAME");
    const std::string& shown = engineOf(s).scene().name();
    // As in the other checks, the message is built whether or not the check holds; its wording is
    // meant for the case where it does not.
    return {shown == name, "expected scene " + inQuotes(name) + ", found " + inQuotes(shown)};
}

// active / inactive
CheckOutcome activeCheck(ScenarioSession& s, const ScenarioArgs& a) {
    const ScenarioTarget target = resolveReference(engineOf(s), a.arg(1, "expect active|inactive REF"));
    const bool active = target.object->activeInHierarchy();
    // Both names share this comparison: for "inactive" on an inactive object both sides are false,
    // so they are equal and the check holds.
    return {active == (a[0] == "active"), "expected " + a[1] + " " + a[0] + ", found " + (active ? "active" : "inactive")};
}

CheckOutcome textCheck(ScenarioSession& s, const ScenarioArgs& a) {
    const std::string& want = a.arg(2, "expect text REF \"TEXT\"");
    // A field's own Text only styles it: what shows is the field's text, also when REF names that Text
    // (a behaviour's list of texts may hold it).
    const ScenarioTarget target = resolveReference(engineOf(s), a[1]);
    Component* c = componentOf({target.object, nullptr}, {"InputField"});
    if (!c) c = componentOf(target, {"Text", "TextMesh"});
    if (!c) scenarioError(target.object->path() + " has no text, input field or 3D text");
    std::string shown;
    if (auto* x = dynamic_cast<Text*>(c)) shown = x->text;
    else if (auto* f = dynamic_cast<InputField*>(c)) shown = f->text();
    else if (auto* m = dynamic_cast<TextMesh*>(c)) shown = m->text;
    return {shown == want, "expected text " + inQuotes(want) + ", found " + inQuotes(shown)};
}

// Compares the type a key was written with as well as its value. An absent key has no type, so it
// fails the three value checks whatever the getter returns for it.
CheckOutcome storeCheck(ScenarioSession& s, const ScenarioArgs& a) {
    const std::string& type = a.arg(1, "expect store int|float|string|absent KEY [VALUE]");
    const std::string& key = a.arg(2, "expect store TYPE KEY VALUE");
    Store& store = s.game.store();
    const auto actualType = store.typeOf(key);
    const std::string absentNote = actualType ? "" : " (absent)";
    // What was found: the value, or the type it was written as when that differs.
    auto found = [&](StoreType wanted, const std::string& value) {
        // A key written with another type is described by that type, since its value read as the
        // wanted one would mislead. Otherwise the value is shown, followed by "(absent)" when the
        // key was never written.
        return actualType && actualType != wanted ? std::string("a ") + storeTypeName(*actualType) : value + absentNote;
    };
    if (type == "absent") return {!actualType, "expected " + key + " absent, found it written"};
    if (type == "int") {
        const int want = scenarioInteger(a.arg(3, "expect store int KEY N"), "an integer");
        // Both parts are needed: a float 5 does not satisfy "expect store int KEY 5".
        return {actualType == StoreType::Int && store.getInt(key) == want,
                "expected " + key + " = " + std::to_string(want) + ", found " +
                    found(StoreType::Int, std::to_string(store.getInt(key)))};
    }
    if (type == "float") {
        const float want = scenarioNumber(a.arg(3, "expect store float KEY X [TOL]"), "a number");
        return {actualType == StoreType::Float && near(store.getFloat(key), want, a.tolerance(4)),
                "expected " + key + " = " + fmt(want) + ", found " + found(StoreType::Float, fmt(store.getFloat(key)))};
    }
    if (type == "string") {
        const std::string& want = a.arg(3, "expect store string KEY \"TEXT\"");
        return {actualType == StoreType::String && store.getString(key) == want,
                "expected " + key + " = " + inQuotes(want) + ", found " +
                    found(StoreType::String, inQuotes(store.getString(key)))};
    }
    // Any other type word ends here; scenarioError throws, so no value has to be returned.
    scenarioError("expect store int|float|string|absent KEY [VALUE]");
}

CheckOutcome fieldCheck(ScenarioSession& s, const ScenarioArgs& a) {
    const std::string& ref = a.arg(1, "expect field REF.field VALUE [TOL]");
    const std::string& want = a.arg(2, "expect field REF.field VALUE [TOL]");
    const ScenarioField f = resolveField(engineOf(s), ref);
    const Value v = f.read();
    bool holds = false;
    if (auto* x = std::get_if<float>(&v)) holds = near(*x, scenarioNumber(want, "a number"), a.tolerance(3));
    else if (auto* n = std::get_if<int>(&v)) holds = near(*n, scenarioNumber(want, "a number"), a.tolerance(3));
    else if (auto* b = std::get_if<bool>(&v)) holds = *b == scenarioBoolean(want);
    else if (auto* str = std::get_if<std::string>(&v)) holds = *str == want;
    return {holds, "expected " + ref + " = " + want + ", found " + toString(v)};
}

CheckOutcome timescaleCheck(ScenarioSession& s, const ScenarioArgs& a) {
    const float want = scenarioNumber(a.arg(1, "expect timescale X"), "a number");
    const float have = engineOf(s).time().timeScale;
    // The tolerance is fixed here and in the volume check; neither takes one from the line.
    return {near(have, want, 0.0001), "expected time scale " + fmt(want) + ", found " + fmt(have)};
}

CheckOutcome volumeCheck(ScenarioSession&, const ScenarioArgs& a) {
    const float want = scenarioNumber(a.arg(1, "expect volume X"), "a number");
    const float have = audio().globalVolume();
    return {near(have, want, 0.0001), "expected volume " + fmt(want) + ", found " + fmt(have)};
}

CheckOutcome fillCheck(ScenarioSession& s, const ScenarioArgs& a) {
    const float want = scenarioNumber(a.arg(2, "expect fill REF X [TOL]"), "a number");
    const float have = requireWidgetOf<Image>(engineOf(s), a[1], {"Image"}, "image").fillAmount();
    return {near(have, want, a.tolerance(3)), "expected fill " + fmt(want) + ", found " + fmt(have)};
}

CheckOutcome colorCheck(ScenarioSession& s, const ScenarioArgs& a) {
    a.need(6, "expect color REF R G B A [TOL]");
    // Six words are the check's name, the reference and four channels, which leaves index 6 for
    // the optional tolerance.
    const Color want{scenarioNumber(a[2], "red"), scenarioNumber(a[3], "green"), scenarioNumber(a[4], "blue"),
                     scenarioNumber(a[5], "alpha")};
    Component* c = requireWidget(engineOf(s), a[1], {"Image", "Text", "TextMesh"}, "image or text");
    Color have;
    if (auto* img = dynamic_cast<Image*>(c)) have = img->color;
    else if (auto* txt = dynamic_cast<Text*>(c)) have = txt->color;
    else if (auto* mesh = dynamic_cast<TextMesh*>(c)) have = mesh->color;
    const float tl = a.tolerance(6);
    auto rgba = [](const Color& c) { return fmt(c.r) + " " + fmt(c.g) + " " + fmt(c.b) + " " + fmt(c.a); };
    // The tolerance applies to each channel alone: with 0.02, a red of 0.99 against 1 passes, and
    // so would all four channels being off by that much.
    return {near(have.r, want.r, tl) && near(have.g, want.g, tl) && near(have.b, want.b, tl) && near(have.a, want.a, tl),
            "expected colour " + rgba(want) + ", found " + rgba(have)};
}

CheckOutcome enabledCheck(ScenarioSession& s, const ScenarioArgs& a) {
    const bool want = scenarioBoolean(a.arg(2, "expect enabled REF true|false"));
    const ScenarioTarget target = resolveReference(engineOf(s), a[1]);
    Component* c = target.component;
    // When the reference names only an object, the first component that is neither a Behaviour nor
    // a RectTransform is taken. To check any other one, the reference has to name it.
    if (!c)
        for (auto& comp : target.object->components())
            if (!dynamic_cast<Behaviour*>(comp.get()) && comp->type().name != "RectTransform") {
                c = comp.get();
                break;
            }
    if (!c) scenarioError(target.object->path() + " has no widget or renderer");
    return {c->enabled() == want, "expected " + c->type().name + " enabled " + trueFalse(want) + ", found " +
                                      trueFalse(c->enabled())};
}

CheckOutcome interactableCheck(ScenarioSession& s, const ScenarioArgs& a) {
    const bool want = scenarioBoolean(a.arg(2, "expect interactable REF true|false"));
    Component* c = requireWidget(engineOf(s), a[1], {"Button", "Toggle", "Slider", "InputField"}, "button");
    // Stays false unless one of the casts below matches, so they must keep covering the same four
    // types as the list above.
    bool have = false;
    if (auto* b = dynamic_cast<Button*>(c)) have = b->interactable;
    else if (auto* tg = dynamic_cast<Toggle*>(c)) have = tg->interactable;
    else if (auto* sl = dynamic_cast<Slider*>(c)) have = sl->interactable;
    else if (auto* f = dynamic_cast<InputField*>(c)) have = f->interactable;
    return {have == want, std::string("expected interactable ") + trueFalse(want) + ", found " + trueFalse(have)};
}

CheckOutcome countCheck(ScenarioSession& s, const ScenarioArgs& a) {
    const std::string& name = a.arg(1, "expect count TYPE N");
    const int want = scenarioInteger(a.arg(2, "expect count TYPE N"), "a count");
    const TypeInfo* type = registry().find(name);
    // An unknown type is an error and not a count of 0, so a misspelt name cannot make "expect
    // count NAME 0" hold.
    if (!type) scenarioError("unknown type " + name);
    const int have = static_cast<int>(engineOf(s).liveComponents(*type).size());
    return {have == want, "expected " + std::to_string(want) + " live " + name + ", found " + std::to_string(have)};
}

// Matches whole names with their case, unlike the log and url checks, which look for a part of the
// text.
bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// event / no-event
CheckOutcome eventCheck(ScenarioSession&, const ScenarioArgs& a) {
    const std::string& name = a.arg(1, "expect event \"NAME\"");
    const bool sent = contains(analytics().names(), name);
    // For no-event, wanted is false and the check holds when the name is not in the record. The
    // record is the one "events clear" empties, so clearing it first limits the check to later
    // events.
    const bool wanted = a[0] == "event";
    return {sent == wanted,
            "expected event " + inQuotes(name) + (wanted ? " sent, found it not sent" : " not sent, found it sent")};
}

// Compares the whole record: same names, same order, same number of times. An event sent twice
// must be listed twice, and "expect events" with no names holds only when nothing is recorded.
CheckOutcome eventsCheck(ScenarioSession&, const ScenarioArgs& a) {
    std::vector<std::string> want;
    for (size_t k = 1; k < a.size(); ++k) want.push_back(a[k]);
    const auto& names = analytics().names();
    auto list = [](const std::vector<std::string>& v) {
        std::string s;
        for (auto& n : v) {
            if (!s.empty()) s += ' ';
            s += inQuotes(n);
        }
        return s.empty() ? std::string("none") : s;
    };
    return {names == want, "expected events " + list(want) + ", found " + list(names)};
}

// sound / no-sound
CheckOutcome soundCheck(ScenarioSession&, const ScenarioArgs& a) {
    const std::string& name = a.arg(1, "expect sound CLIP");
    const bool played = contains(audio().started(), name);
    // Works as in the event check: the same handler is registered for sound and no-sound, and a[0]
    // tells which was asked.
    const bool wanted = a[0] == "sound";
    return {played == wanted,
            "expected sound " + name + (wanted ? " started, found it not started" : " not started, found it started")};
}

CheckOutcome logCheck(ScenarioSession&, const ScenarioArgs& a) {
    const std::string& text = a.arg(1, "expect log \"TEXT\"");
    const auto& lines = log().lines();
    // One line containing the text anywhere is enough; text that runs over two log lines is not
    // found.
    const bool holds =
        std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    return {holds, "expected a log line with " + inQuotes(text) + ", found none"};
}

CheckOutcome urlCheck(ScenarioSession&, const ScenarioArgs& a) {
    const std::string& text = a.arg(1, "expect url \"TEXT\"");
    const std::string& last = urlOpener().lastRequested();
    // The test for an empty last request is needed because an empty search text is found in any
    // string, even an empty one. With it, an empty text means that some URL was asked for.
    return {!last.empty() && last.find(text) != std::string::npos,
            "expected a URL with " + inQuotes(text) + ", found " + (last.empty() ? "none" : inQuotes(last))};
}

CheckOutcome quitCheck(ScenarioSession& s, const ScenarioArgs&) {
    return {engineOf(s).quitRequested(), "expected the game to ask to quit, found it running"};
}

// runsFrames is set for the commands whose running time the line itself can choose. launch and
// load, which always run a single frame, leave it false.
ScenarioEntry command(const char* name, const char* usage, CommandHandler run, bool runsFrames = false) {
    return {Kind::Command, name, usage, run, nullptr, runsFrames};
}

// The command handler is null here, as the check handler is in command(), so an entry may be
// called only through the member that fits its kind.
ScenarioEntry check(const char* name, const char* usage, CheckHandler handler) {
    return {Kind::Check, name, usage, nullptr, handler, false};
}

}  // namespace

// Built on the first call and kept until the program ends, so the pointers findScenarioEntry hands
// out stay valid. Within a usage text, " / " separates forms and is split by usageForms, so it
// must not be used there for anything else.
const std::vector<ScenarioEntry>& scenarioLanguage() {
    static const std::vector<ScenarioEntry> table = {
        command("store", "store int KEY N / store float KEY X / store string KEY \"TEXT\"", storeCommand),
        command("seed", "seed N", seedCommand),
        command("fps", "fps N", fpsCommand),
        command("launch", "launch", launchCommand),
        command("load", "load SCENE", loadCommand),
        command("wait", "wait SECONDS", waitCommand, true),
        command("frames", "frames N", framesCommand, true),
        command("until", "until CHECK [within SECONDS]", untilCommand, true),
        command("click", "click REF", clickCommand),
        command("type", "type REF \"TEXT\"", typeCommand),
        command("toggle", "toggle REF true|false", toggleCommand),
        command("slide", "slide REF X", slideCommand),
        command("call", "call REF METHOD [ARG]", callCommand),
        command("set", "set REF.field VALUE", setCommand),
        command("press", "press ACTION [SECONDS]", pressCommand, true),
        command("move", "move X Y [SECONDS]", moveCommand, true),
        command("look", "look YAW PITCH", lookCommand),
        command("aim", "aim REF", aimCommand),
        command("place", "place REF X Y Z [YAW] / place REF near REF2 DISTANCE", placeCommand),
        command("damage", "damage REF AMOUNT [head]", damageCommand),
        command("kill", "kill REF|all [head]", killCommand),
        command("events", "events clear", clearCommand),
        command("sounds", "sounds clear", clearCommand),
        command("log", "log clear", clearCommand),
        command("dump", "dump store|events|sounds|tree|REF", dumpCommand),

        check("scene", "expect scene NAME", sceneCheck),
        check("active", "expect active REF", activeCheck),
        check("inactive", "expect inactive REF", activeCheck),
        check("text", "expect text REF \"TEXT\"", textCheck),
        check("store",
              "expect store int KEY N / expect store float KEY X [TOL] / expect store string KEY \"TEXT\" / "
              "expect store absent KEY",
              storeCheck),
        check("field", "expect field REF.field VALUE [TOL]", fieldCheck),
        check("timescale", "expect timescale X", timescaleCheck),
        check("volume", "expect volume X", volumeCheck),
        check("fill", "expect fill REF X [TOL]", fillCheck),
        check("color", "expect color REF R G B A [TOL]", colorCheck),
        check("enabled", "expect enabled REF true|false", enabledCheck),
        check("interactable", "expect interactable REF true|false", interactableCheck),
        check("count", "expect count TYPE N", countCheck),
        check("event", "expect event \"NAME\"", eventCheck),
        check("no-event", "expect no-event \"NAME\"", eventCheck),
        check("events", "expect events \"A\" \"B\" ...", eventsCheck),
        check("sound", "expect sound CLIP", soundCheck),
        check("no-sound", "expect no-sound CLIP", soundCheck),
        check("log", "expect log \"TEXT\"", logCheck),
        check("url", "expect url \"TEXT\"", urlCheck),
        check("quit", "expect quit", quitCheck),
    };
    return table;
}

// The kind is part of the key because store, events and log are each both a command and a check.
// Returns null for an unknown name.
const ScenarioEntry* findScenarioEntry(Kind kind, std::string_view name) {
    for (const ScenarioEntry& e : scenarioLanguage())
        if (e.kind == kind && name == e.name) return &e;
    return nullptr;
}

// Splits a usage text at " / ". For "a / b" the separator is at 1, giving "a", then the search
// goes on from 4 and gives "b". A text without a separator comes back whole, so there is at least
// one form.
std::vector<std::string> usageForms(const ScenarioEntry& entry) {
    std::vector<std::string> forms;
    const std::string_view usage = entry.usage;
    for (size_t from = 0;;) {
        const size_t to = usage.find(" / ", from);
        forms.emplace_back(usage.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
        if (to == std::string_view::npos) return forms;
        // Skips the three characters of the separator.
        from = to + 3;
    }
}

void printScenarioLanguage(std::ostream& out) {
    auto print = [&](Kind kind, const char* heading) {
        out << heading << "\n";
        for (const ScenarioEntry& e : scenarioLanguage()) {
            if (e.kind != kind) continue;
            const char* name = e.name;
            for (const std::string& form : usageForms(e)) {
                // The name takes a column of 14 characters and is blanked after an entry's first
                // form, so the other forms line up beneath it.
                out << "  " << std::left << std::setw(14) << name << form << "\n";
                name = "";
            }
        }
    };
    print(Kind::Command, "Commands:");
    out << "\n";
    print(Kind::Check, "Checks (after expect, or in until without the word expect):");
}

void ScenarioSession::runFrames(int n) {
    // The whole count is checked before the first frame, so a refused line has not moved the game.
    // Zero is allowed and does nothing.
    if (n < 0 || n > kMaxFrames)
        scenarioError("expected a frame count from 0 to " + std::to_string(kMaxFrames) + ", found " + std::to_string(n));
    for (int i = 0; i < n; ++i) {
        // Each frame advances the game by the same step, 1/fps, however long it really takes to
        // run.
        game.frame(1.0f / fps);
        input().endFrame();
        // A runaway frame is the scenario's failure, not a slow pass.
        Scheduler& scheduler = game.engine().scheduler();
        if (const std::string runaway = scheduler.runaway(); !runaway.empty()) {
            // Cleared before the error is raised; otherwise the next line that runs a frame would
            // report the same runaway again.
            scheduler.clearRunaway();
            scenarioError(runaway);
        }
    }
}

void ScenarioSession::runSeconds(double seconds) { runFrames(framesFor(seconds)); }

int ScenarioSession::framesFor(double seconds) const {
    // Seconds are read as floats: 0.6 is 36.0000014 frames at 60 per second, which is 36 frames.
    // A thousandth of a frame is far above that error and far below any real part of a frame.
    const double frames = std::ceil(seconds * fps - 1e-3);
    if (!(seconds >= 0) || frames > kMaxFrames)
        scenarioError("expected seconds from 0 to " + fmt(kMaxFrames / fps) + ", found " + fmt(seconds));
    return static_cast<int>(frames);
}

// The size counts the word at index 0, the command's or check's own name, so n is one more than
// the number of arguments.
void ScenarioArgs::need(size_t n, const char* usage) const {
    if (size() < n) scenarioError(std::string("usage: ") + usage);
}

const std::string& ScenarioArgs::arg(size_t k, const char* usage) const {
    // Index k exists only when there are at least k + 1 words; a shorter line raises the usage
    // message.
    need(k + 1, usage);
    return (*this)[k];
}

// The optional tolerance at index k, or 0.0001 when the line ends before it.
float ScenarioArgs::tolerance(size_t k) const { return size() > k ? scenarioNumber((*this)[k], "a tolerance") : 0.0001f; }

// Needs at least one token. tokenizeScenarioLine gives none for a blank or comment line, so the
// caller has to skip those.
LineOutcome runScenarioLine(ScenarioSession& s, const std::vector<std::string>& tokens) {
    const std::string& name = tokens[0];
    try {
        if (name == "expect") {
            // The offset of 1 puts the check's name at a[0]. A check that does not hold is
            // CheckFailed, while one that cannot be carried out, say for a missing argument,
            // throws and ends as Failed below.
            CheckOutcome o = runCheck(s, ScenarioArgs(tokens, 1));
            return {o.holds ? LineOutcome::Kind::CheckHeld : LineOutcome::Kind::CheckFailed, std::move(o.found)};
        }
        const ScenarioEntry* entry = findScenarioEntry(Kind::Command, name);
        if (!entry) scenarioError("unknown command \"" + name + "\"");
        entry->run(s, ScenarioArgs(tokens, 0));
        return {};
    } catch (const ScenarioError& e) {
        // The prefix is the line's first word, so an error inside a check reads "expect: ...".
        // Only ScenarioError is handled here; other exceptions go on to the caller.
        return {LineOutcome::Kind::Failed, e.bare ? e.message : name + ": " + e.message};
    }
}

// Splits a line at blanks, keeping quoted text together. Returns false with the reason in err only
// for an unclosed quote; tokens then still holds the words read before it.
bool tokenizeScenarioLine(const std::string& line, std::vector<std::string>& tokens, std::string& err) {
    tokens.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // The carriage return counts as a blank, so lines with Windows endings give the same
        // tokens.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string tok;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    tok += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    // The token ends at the closing quote even when text follows directly: "a"b
                    // gives the two tokens a and b.
                    ++i;
                    break;
                } else {
                    tok += line[i++];
                }
            }
            if (!closed) return err = "unclosed quote", false;
            // Added even when empty, so "" can be passed as an argument, for example to clear an
            // input field.
            tokens.push_back(std::move(tok));
        } else {
            // A '#' inside a token belongs to it ("Type#k"); only one that starts a token opens a comment.
            size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
            // Quotes have no meaning inside an unquoted token: ab"c is taken as it stands, up to
            // the next blank.
            tokens.push_back(line.substr(i, j - i));
            i = j;
        }
    }
    return true;
}

}  // namespace sf
