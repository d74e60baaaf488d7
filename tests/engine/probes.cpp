#include "probes.h"

#include "app/register_all.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace sf::test {

std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

void note(const std::string& entry) { journal().push_back(entry); }

std::vector<std::string> journalOf(const std::string& prefix) {
    std::vector<std::string> out;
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

void Probe::bind(Binder<Probe>& b) {
    b.field("label", &Probe::label);
    b.field("fired", &Probe::fired);
    b.field("armed", &Probe::armed);
    b.field("target", &Probe::target);
    b.field("text", &Probe::text);
    b.field("spawn", &Probe::spawn);
    b.method("Fire", &Probe::Fire);
    b.method("Other", &Probe::Other);
    b.method("SetLabel", &Probe::SetLabel);
}

void Needy::bind(Binder<Needy>& b) { b.field("needed", &Needy::needed).required = true; }

void registerTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerAllTypes();
    TypeRegistry& r = registry();
    r.add<Probe>("Probe", "Behaviour");
    r.add<Needy>("Needy", "Behaviour");
    r.add<NewestWins>("NewestWins", "Behaviour");
    r.add<FirstLive>("FirstLive", "Behaviour");
    log().setEcho(false);  // expected errors would clutter the test output
}

std::string fixture(const std::string& name) { return std::string(STEELFALL_TEST_FIXTURES) + "/engine/" + name; }

}  // namespace sf::test
