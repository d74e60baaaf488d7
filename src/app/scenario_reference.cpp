#include "app/scenario_reference.h"

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/value.h"

namespace sf {

void scenarioError(std::string message) { throw ScenarioError{std::move(message)}; }
void unresolvedReference(std::string message) { throw ScenarioError{std::move(message), false, true}; }

float scenarioNumber(const std::string& token, const char* what) {
    Value v;
    if (!parseValue(token, ValueKind::Float, v)) scenarioError(std::string("expected ") + what + ", found \"" + token + "\"");
    return std::get<float>(v);
}

int scenarioInteger(const std::string& token, const char* what) {
    Value v;
    if (!parseValue(token, ValueKind::Int, v)) scenarioError(std::string("expected ") + what + ", found \"" + token + "\"");
    return std::get<int>(v);
}

// Accepts just these two lowercase words. No return is needed at the end because scenarioError is
// declared [[noreturn]].
bool scenarioBoolean(const std::string& token) {
    if (token == "true") return true;
    if (token == "false") return false;
    scenarioError("expected true or false, found \"" + token + "\"");
}

namespace {

const TypeInfo& requireType(const std::string& name) {
    const TypeInfo* type = registry().find(name);
    if (!type) scenarioError("unknown type " + name);
    return *type;
}

// The start of a reference up to `pos`: an object by path, or the component of a type (Type, Type#k).
ScenarioTarget resolveStart(Engine& e, const std::string& ref, size_t& pos) {
    ScenarioTarget t;
    if (ref[0] == '/') {
        pos = ref.find_first_of(".:", 1);
        const std::string path = ref.substr(0, pos);
        t.object = e.scene().find(path);
        if (!t.object) unresolvedReference("no object at " + path + " in scene \"" + e.scene().name() + "\"");
        return t;
    }
    pos = ref.find_first_of(".:#");
    const std::string name = ref.substr(0, pos);
    const TypeInfo& type = requireType(name);
    int k = -1;
    const bool indexed = pos != std::string::npos && ref[pos] == '#';
    if (indexed) {
        const size_t end = ref.find_first_of(".:", pos + 1);
        k = scenarioInteger(ref.substr(pos + 1, end - pos - 1), "an index after #");
        pos = end;
    }
    const auto live = e.liveComponents(type);
    const std::string missing = "no " + name + "#" + std::to_string(k) + " (" + std::to_string(live.size()) + " live)";
    if (indexed && k < 0) scenarioError(missing);
    if (k < 0) {
        if (live.size() != 1)
            unresolvedReference(std::to_string(live.size()) + " live " + name + " components" +
                          (live.empty() ? "" : "; name one as " + name + "#k"));
        k = 0;
    }
    if (k >= static_cast<int>(live.size())) unresolvedReference(missing);
    t.component = live[static_cast<size_t>(k)];
    t.object = &t.component->gameObject();
    return t;
}

// What `.field` or `.field[i]` of the target's component holds.
ScenarioTarget heldBy(const ScenarioTarget& t, const std::string& ref, std::string part) {
    int index = -1;
    if (const size_t br = part.find('['); br != std::string::npos) {
        if (part.back() != ']') scenarioError("expected FIELD[INDEX] in " + ref);
        index = scenarioInteger(part.substr(br + 1, part.size() - br - 2), "an index");
        part = part.substr(0, br);
    }
    if (!t.component) scenarioError(ref + ": name the component of " + t.object->path() + " (REF:Type) before ." + part);
    const std::string owner = t.component->type().name;
    const FieldInfo* f = t.component->type().field(part);
    if (!f) scenarioError(owner + " has no field " + part);
    std::string what = owner + "." + part;
    if (index >= 0) what.append("[").append(std::to_string(index)).append("]");
    Object* held = f->refAt ? f->refAt(*t.component, index) : nullptr;
    if (!held) unresolvedReference(what + " holds nothing");
    if (auto* go = dynamic_cast<GameObject*>(held)) return {go, nullptr};
    if (auto* c = dynamic_cast<Component*>(held)) return {&c->gameObject(), c};
    scenarioError(what + " holds no object or component");
}

}  // namespace

ScenarioTarget resolveReference(Engine& e, const std::string& ref) {
    if (ref.empty()) scenarioError("empty reference");
    size_t pos = 0;
    ScenarioTarget t = resolveStart(e, ref, pos);
    while (pos != std::string::npos && pos < ref.size()) {
        const char sep = ref[pos];
        const size_t end = ref.find_first_of(".:", pos + 1);
        const std::string part = ref.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
        pos = end;
        if (sep == ':') {
            const TypeInfo& type = requireType(part);
            t.component = detail::findComponent(t.object, type);
            if (!t.component) scenarioError(t.object->path() + " has no " + part);
        } else {
            t = heldBy(t, ref, part);
        }
    }
    return t;
}

ScenarioField resolveField(Engine& e, const std::string& ref) {
    const size_t dot = ref.rfind('.');
    if (dot == std::string::npos || dot == 0) scenarioError("expected REF.field");
    const ScenarioTarget target = resolveReference(e, ref.substr(0, dot));
    ScenarioField out{target.component, nullptr, ref.substr(dot + 1)};
    if (const size_t br = out.name.find('['); br != std::string::npos) {
        if (out.name.back() != ']') scenarioError("expected FIELD[INDEX] in " + ref);
        out.index = scenarioInteger(out.name.substr(br + 1, out.name.size() - br - 2), "an index");
        if (out.index < 0) scenarioError("expected an index of 0 or more in " + ref);
        out.name.resize(br);
    }
    if (!out.component)
        for (auto& comp : target.object->components())
            if (comp->type().field(out.name)) out.component = comp.get();
    out.field = out.component ? out.component->type().field(out.name) : nullptr;
    if (!out.field) scenarioError("no field " + out.name + " on " + target.object->path());
    if (out.index >= 0 && !out.field->getAt)
        scenarioError(out.label() + ": " + out.name + " is no list of numbers, bools or texts");
    return out;
}

std::string ScenarioField::label() const {
    std::string s = component->type().name + "." + name;
    if (index >= 0) s.append("[").append(std::to_string(index)).append("]");
    return s;
}

Value ScenarioField::read() const {
    if (index < 0) {
        if (!field->get) scenarioError(label() + " is not a number, bool or string field");
        return field->get(*component);
    }
    const int n = field->countOf(*component);
    if (index >= n) unresolvedReference(label() + ": the list has " + std::to_string(n) + " elements");
    return field->getAt(*component, index);
}

ValueKind ScenarioField::kind() const {
    if (index >= 0) return field->elementKind;
    return field->set ? field->scalarKind : ValueKind::None;
}

void ScenarioField::write(const Value& v) const {
    if (index < 0) {
        if (std::string why; !field->write(*component, v, why)) scenarioError(label() + ": " + why);
        return;
    }
    read();  // the element must exist
    if (!field->setAt(*component, index, v)) scenarioError(label() + ": the value is refused");
}

Component* componentOf(const ScenarioTarget& t, const std::vector<const char*>& typeNames) {
    // A component named by the reference wins if its exact type is listed. Otherwise the order of
    // typeNames decides, not the order on the object, and names the registry does not know are
    // skipped.
    for (const char* n : typeNames)
        if (t.component && t.component->type().name == n) return t.component;
    for (const char* n : typeNames)
        if (const TypeInfo* type = registry().find(n))
            if (Component* c = detail::findComponent(t.object, *type)) return c;
    return nullptr;
}

Component* requireWidget(Engine& e, const std::string& ref, const std::vector<const char*>& typeNames,
                         const char* what) {
    const ScenarioTarget t = resolveReference(e, ref);
    Component* c = componentOf(t, typeNames);
    if (!c) scenarioError(t.object->path() + " has no " + what);
    return c;
}

}  // namespace sf
