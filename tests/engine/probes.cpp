/*
 * Records what happens to the test behaviours in one journal for the whole process, and registers
 * those behaviours under the names that content and scenarios use. Probe callbacks append through
 * note, and tests read the result whole or filtered by label. Nothing here empties the journal, so
 * a test has to clear it before comparing its full contents. Registration must come before any
 * scene that names these types is loaded.
 */
#include "probes.h"

#include <algorithm>

#include "app/register_all.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "services/analytics.h"
#include "services/url_opener.h"

namespace sf::test {

std::vector<std::string>& journal() {
    // A local static is built on first use, and returning it by reference lets a test clear it in
    // place.
    static std::vector<std::string> entries;
    return entries;
}

void note(const std::string& entry) { journal().push_back(entry); }

std::vector<std::string> journalOf(const std::string& prefix) {
    std::vector<std::string> out;
    // The prefix must match at position 0. Passing the colon too, as in "A:", keeps a label such
    // as "AB" from matching.
    for (const std::string& e : journal())
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

void Probe::update() {
    ++updates;
    note(label + ":update");
}

void Probe::lateUpdate() {
    ++lateUpdates;
    note(label + ":late");
}

void Probe::Fire() {
    ++fired;
    firedAt.push_back(engine().time().time);
    note(label + ":Fire");
}

void Probe::Flood(int count) {
    // A count of zero or less asks for no calls.
    for (int i = 0; i < count; ++i) invoke("Fire", 0);
}

void Probe::onDestroy() {
    note(label + ":destroy");
    // An unarmed probe adds only its destroy entry, so tests that compare the exact journal are
    // not disturbed by the extra "stale" line.
    if (!armed) return;
    // Armed, it looks its kind up as handlers do, and counts answers that are no longer in the
    // scene (compared by address only: such a pointer must not be followed).
    std::vector<const Component*> present;
    engine().scene().forEach([&](GameObject& o) {
        for (auto& c : o.components()) present.push_back(c.get());
    });
    int stale = 0;
    for (Component* c : engine().liveComponents(registry().of<Probe>()))
        if (std::find(present.begin(), present.end(), c) == present.end()) ++stale;
    note(label + ":stale " + std::to_string(stale));
}

void Probe::Vanish() {
    // The order is deliberate: label and fired are used after the request, so the object has to
    // outlive this call.
    engine().destroy(gameObject());
    note(label + ":vanished");
    ++fired;
}

// Only members listed here can be reached by name. The update counters and firedAt are left out
// and are read from C++ alone.
void Probe::bind(Binder<Probe>& b) {
    b.field("label", &Probe::label);
    b.field("fired", &Probe::fired);
    b.field("armed", &Probe::armed);
    b.field("target", &Probe::target);
    b.field("text", &Probe::text);
    b.field("spawn", &Probe::spawn);
    b.method("Fire", &Probe::Fire);
    b.method("Other", &Probe::Other);
    b.method("Flood", &Probe::Flood);
    b.method("SetLabel", &Probe::SetLabel);
    b.method("Vanish", &Probe::Vanish);
}

void Needy::bind(Binder<Needy>& b) { b.field("needed", &Needy::needed).required = true; }

void Pawn::update() {
    // A held control counts once per frame, so 10 frames of holding add 10, whereas a jump counts
    // only in the frame of its press.
    if (input().isHeld(Action::Fire)) ++fireFrames;
    if (input().wasPressed(Action::Jump)) ++jumps;
    moveX = input().move.x;
    moveY = input().move.y;
    const Vec3 p = transform().position();
    x = p.x;
    y = p.y;
    z = p.z;
    yaw = transform().eulerAngles().y;
}

void Pawn::Send(std::string name) { analytics().progression("start", name); }
void Pawn::Open(std::string url) { urlOpener().open(url); }
void Pawn::Log(std::string line) { log().write(line); }
void Pawn::Quit() { engine().quit(); }
// The field starts at -1, outside the requested range, so any other value shows that a roll took
// place.
void Pawn::Roll() { rolled = random().range(0, 1000000); }

void Pawn::bind(Binder<Pawn>& b) {
    b.field("fireFrames", &Pawn::fireFrames);
    b.field("jumps", &Pawn::jumps);
    b.field("rolled", &Pawn::rolled);
    b.field("moveX", &Pawn::moveX);
    b.field("moveY", &Pawn::moveY);
    b.field("x", &Pawn::x);
    b.field("y", &Pawn::y);
    b.field("z", &Pawn::z);
    b.field("yaw", &Pawn::yaw);
    b.method("Send", &Pawn::Send);
    b.method("Open", &Pawn::Open);
    b.method("Log", &Pawn::Log);
    b.method("Quit", &Pawn::Quit);
    b.method("Roll", &Pawn::Roll);
}

void registerTestTypes() {
    // The engine's types come first, because a type is refused when its base is not registered
    // yet. The named group runs its body once, which lets every test's SetUp call this function.
    registerAllTypes();
    registry().group("engine tests", [](TypeRegistry& r) {
        r.add<Probe, Behaviour>("Probe");
        r.add<Needy, Behaviour>("Needy");
        r.add<NewestWins, Behaviour>("NewestWins");
        r.add<FirstLive, Behaviour>("FirstLive");
        r.add<Pawn, Behaviour>("Pawn");
    });
    log().setEcho(false);  // expected errors would clutter the test output
}

std::string fixture(const std::string& name) { return std::string(STEELFALL_TEST_FIXTURES) + "/engine/" + name; }

}  // namespace sf::test
