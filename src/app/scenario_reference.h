#pragma once
// What a scenario line names: objects by path or by type, the fields they hold, components on them.
// Every wrong reference is a ScenarioError naming what is wrong; nothing here can crash on bad input.
#include <string>
#include <vector>

#include "engine/value.h"

namespace sf {

class Engine;
class Component;
class GameObject;
struct FieldInfo;

// A line that cannot be carried out. `bare` messages are printed as they are, the others after
// the command's name ("click: ...").
struct ScenarioError {
    std::string message;
    bool bare = false;
    // A reference that names nothing in the scene as it is now (no object at the path, no live
    // component of the type, a field that holds nothing yet): `until` keeps waiting on it.
    bool unresolved = false;
};

[[noreturn]] void scenarioError(std::string message);
[[noreturn]] void unresolvedReference(std::string message);

// Tokens read as values; a wrong one is a ScenarioError saying what was expected.
float scenarioNumber(const std::string& token, const char* what);
int scenarioInteger(const std::string& token, const char* what);
bool scenarioBoolean(const std::string& token);

struct ScenarioTarget {
    GameObject* object = nullptr;
    Component* component = nullptr;  // set when the reference names a component (a type, REF:Type)
};

// REF: /A/B/C, Type, Type#k, then any chain of .field, .field[i] and :Type.
ScenarioTarget resolveReference(Engine& engine, const std::string& ref);

// REF.field naming a number, bool or string field: the component is the one REF names, or else
// the (last) component on the object that has such a field.
struct ScenarioField {
    Component* component = nullptr;
    const FieldInfo* field = nullptr;
    std::string name;
    int index = -1;  // REF.field[i] of a list of numbers, bools or texts: element i

    std::string label() const;  // "Type.field" or "Type.field[i]"
    // The value, or a ScenarioError when it is no number, bool or string (or i is past the end).
    Value read() const;
    // Writes a value; a ScenarioError naming the field when it cannot be written or is refused.
    void write(const Value& v) const;
    // The kind a written value must have; None when the field cannot be written.
    ValueKind kind() const;
};
ScenarioField resolveField(Engine& engine, const std::string& refDotField);

// The first component on the target of one of these type names (the named component first).
Component* componentOf(const ScenarioTarget& target, const std::vector<const char*>& typeNames);
// The widget of one of these types on what REF names; a ScenarioError "... has no WHAT" if none.
Component* requireWidget(Engine& engine, const std::string& ref, const std::vector<const char*>& typeNames,
                         const char* what);

template <class T>
T& requireWidgetOf(Engine& engine, const std::string& ref, const std::vector<const char*>& typeNames,
                   const char* what) {
    auto* widget = dynamic_cast<T*>(requireWidget(engine, ref, typeNames, what));
    if (!widget) scenarioError(ref + " has no " + what);
    return *widget;
}

}  // namespace sf
