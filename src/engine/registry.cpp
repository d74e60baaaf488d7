/*
 * Looks up component types, their fields and their operations by name, and turns JSON content into
 * checked values for them. Content passes through two stages: the compile functions check a value
 * and resolve its paths, types and assets to indexes and pointers, and an apply step later writes
 * that result into each instance. Scalar fields also run the rules declared on them, both when
 * content is loaded and when a value is written at run time. The stages share one process-wide
 * registry, so types must be registered before content that mentions them is compiled. Failures in
 * content come back as false with a message, while mistakes in registration throw.
 */
#include "engine/registry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/behaviour.h"
#include "engine/log.h"

namespace sf {

// ---- FieldInfo: value rules ----------------------------------------------------------------------

namespace {

// Puts a space before the first value and a comma before the others, so "low" and "high" give "
// low, high" and can directly follow "is not one of".
template <class T>
std::string listed(const std::vector<T>& values) {
    std::ostringstream m;
    for (size_t i = 0; i < values.size(); ++i) m << (i ? ", " : " ") << values[i];
    return m.str();
}

}  // namespace

// Rules run in the order they are added here. The returned reference points into the type's field
// vector, so finish chaining rules before declaring the next field, which may move the elements.
FieldInfo& FieldInfo::addRule(ValueRule rule) {
    rules.push_back(std::move(rule));
    return *this;
}

FieldInfo& FieldInfo::choices(std::initializer_list<const char*> allowed) {
    if (scalarKind != ValueKind::String) throw RegistrationError(name + ": a choice of words needs a string field");
    // Copied into strings that the rule owns, since the initializer list's array is gone by the
    // time the rule runs.
    std::vector<std::string> words(allowed.begin(), allowed.end());
    return addRule([words](const Value& v) -> std::string {
        const auto* s = std::get_if<std::string>(&v);
        // A value of another kind gives a null pointer here and falls through to the refusal.
        if (s && std::find(words.begin(), words.end(), *s) != words.end()) return {};
        return toString(v) + " is not one of" + listed(words);
    });
}

// The explicit vector selects the private overload below; passing the list on as it is would call
// this function again.
FieldInfo& FieldInfo::choices(std::initializer_list<int> allowed) { return choices(std::vector<int>(allowed)); }

// Enum fields land here too: their traits report the Int kind, and the enum overload converts its
// values to ints first.
FieldInfo& FieldInfo::choices(const std::vector<int>& allowed) {
    if (scalarKind != ValueKind::Int) throw RegistrationError(name + ": a choice of numbers needs an int or enum field");
    return addRule([allowed](const Value& v) -> std::string {
        const auto* i = std::get_if<int>(&v);
        if (i && std::find(allowed.begin(), allowed.end(), *i) != allowed.end()) return {};
        return toString(v) + " is not one of" + listed(allowed);
    });
}

FieldInfo& FieldInfo::range(float min, float max) {
    if (scalarKind != ValueKind::Int && scalarKind != ValueKind::Float)
        throw RegistrationError(name + ": a range needs an int or float field");
    // Both bounds are inclusive: with a range of 0 to 1, the value 1 passes and 1.5 is refused. An
    // int is accepted as well as a float and compared as a float. Any other kind becomes NaN,
    // which fails both comparisons and so is refused.
    return addRule([min, max](const Value& v) -> std::string {
        const float x = std::holds_alternative<int>(v) ? static_cast<float>(std::get<int>(v))
                        : std::holds_alternative<float>(v) ? std::get<float>(v)
                                                           : std::numeric_limits<float>::quiet_NaN();
        if (x >= min && x <= max) return {};
        std::ostringstream m;
        m << "must be from " << min << " to " << max << ", not " << toString(v);
        return m.str();
    });
}

// The first rule that objects supplies the message and later rules are not run. A field without
// rules accepts every value.
std::string FieldInfo::refusal(const Value& v) const {
    for (const ValueRule& rule : rules)
        if (std::string why = rule(v); !why.empty()) return why;
    return {};
}

bool FieldInfo::load(const Json& j, const CompileContext& ctx, CompiledValue& out, std::string& error) const {
    if (!compile(j, ctx, out, error)) return false;
    // Null, vectors, references, lists and calls carry nothing in the scalar member, so the rules
    // have nothing to judge and the type's own check decides alone.
    if (out.kind != CompiledValue::Kind::Scalar) return true;
    // An empty refusal also clears whatever text the caller left in the error, so the result and
    // the message agree.
    error = refusal(out.scalar);
    return error.empty();
}

bool FieldInfo::write(Component& c, const Value& v, std::string& error) const {
    // Rules come before the write, so a refused value leaves the component unchanged.
    error = refusal(v);
    if (!error.empty()) return false;
    // The setter is empty for field types whose traits have no get, such as vectors, references
    // and lists, and those cannot be written here. A setter may also convert: a float field takes
    // an int.
    if (!set || !set(c, v)) return error = "cannot hold " + toString(v), false;
    return true;
}

// ---- TypeInfo -----------------------------------------------------------------------------------

const FieldInfo* TypeInfo::field(std::string_view n) const {
    // Searches the type itself and then each base in turn, so a field declared on a derived type
    // hides one of the same name further up.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

// Same walk as for fields. Compiled and bound calls keep the returned pointer, so operations must
// be added to a type before content that calls it is compiled, as growing the vector can move
// them.
const MethodInfo* TypeInfo::method(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

// A type counts as being itself. Comparing addresses is enough because insert allows one TypeInfo
// for each C++ type.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// ---- TypeRegistry -------------------------------------------------------------------------------

TypeRegistry& registry() {
    static TypeRegistry r;
    return r;
}

TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info, std::type_index base) {
    // Every check comes before the maps and the list are touched, so a throw leaves the registry
    // as it was.
    if (find(info->name))
        throw RegistrationError("type \"" + info->name + "\" is registered twice");
    if (const TypeInfo* same = find(info->cppType))
        throw RegistrationError("type \"" + info->name + "\" is already registered as \"" + same->name + "\"");
    // void is what add passes for the root type, which has no base to look up.
    if (base != typeid(void)) {
        info->base = find(base);
        if (!info->base)
            throw RegistrationError("type \"" + info->name + "\": register its base type before it");
    }
    // Taken before the move below. The TypeInfo stays at its heap address while the list grows,
    // which keeps the map entries and the base pointers of derived types valid.
    TypeInfo* raw = info.get();
    byName_[raw->name] = raw;
    byType_[raw->cppType] = raw;
    types_.push_back(std::move(info));
    return *raw;
}

void TypeRegistry::group(std::string_view groupName, const std::function<void(TypeRegistry&)>& registerTypes) {
    if (std::find(groups_.begin(), groups_.end(), groupName) != groups_.end()) return;
    // Recorded before the callback runs, so a callback that asks for its own group again returns
    // at once instead of recursing.
    groups_.emplace_back(groupName);
    registerTypes(*this);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

// Gives the types in registration order, which puts a base ahead of the types derived from it.
std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    out.reserve(types_.size());
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

// Empties the instance lists but keeps the registrations, so pointers to types stay valid.
void TypeRegistry::clearLive() {
    for (auto& t : types_) t->live.clear();
}

// ---- calls --------------------------------------------------------------------------------------

void BoundCall::invoke(const Value& dynamicValue) const {
    // The caller's value is used when content gave no argument for an operation that takes one;
    // otherwise the value stored at load is passed.
    const Value& a = dynamicArg ? dynamicValue : arg;
    if (!method) {  // GameObject.SetActive(bool)
        // A destroyed object makes the call do nothing. A value that is not a bool counts as false
        // and deactivates the object.
        if (object) object->setActive(std::holds_alternative<bool>(a) && std::get<bool>(a));
        return;
    }
    if (target) method->call(*target.get(), a);
}

void FieldTraits<CallList>::apply(CallList& f, const CompiledValue& v, const InstanceContext& ctx) {
    // Applying replaces the previous calls rather than adding to them.
    f.clear();
    for (auto& call : v.calls) {
        BoundCall b;
        // The index was resolved at compile time, so the instance's objects must be in the same
        // order as those of the prefab it was compiled from.
        GameObject* o = ctx.objects[static_cast<size_t>(call->targetObject)];
        b.object = o;
        if (call->targetType) b.target = detail::findComponent(o, *call->targetType);
        b.method = call->method;
        b.dynamicArg = call->dynamicArg;
        b.arg = call->arg;
        f.push_back(std::move(b));
    }
}

// ---- compile helpers ----------------------------------------------------------------------------

namespace detail {

const TypeInfo& typeOf(std::type_index t) {
    const TypeInfo* info = registry().find(t);
    assert(info && "component type used before it was registered");
    return *info;
}

// Returns the first component, in the object's own order, that is of the type or derived from it;
// nullptr if the object is null or has none.
Component* findComponent(GameObject* o, const TypeInfo& type) {
    if (!o) return nullptr;
    for (auto& c : o->components())
        if (c->type().isA(type)) return c.get();
    return nullptr;
}

bool compileNumber(const Json& j, bool integral, CompiledValue& out, std::string& err) {
    if (!j.is_number()) return err = integral ? "expected an integer" : "expected a number", false;
    out.kind = CompiledValue::Kind::Scalar;
    if (integral) {
        // The check is on how the number is written: 3 is accepted for an int field, but 3.0 is a
        // JSON float and is refused. A float field accepts both.
        if (!j.is_number_integer()) return err = "expected an integer, found " + j.dump(), false;
        const auto v = jsonInt(j);
        if (!v) return err = "integer out of range: " + j.dump(), false;
        out.scalar = *v;
    } else {
        const auto f = jsonFloat(j);
        if (!f) return err = "number out of range: " + j.dump(), false;
        out.scalar = *f;
    }
    return true;
}

// The length must match exactly. A colour may still be given as three numbers because its traits
// append an alpha of 1 before calling this with four.
bool compileVector(const Json& j, int n, CompiledValue& out, std::string& err) {
    if (!j.is_array() || static_cast<int>(j.size()) != n)
        return err = "expected a list of " + std::to_string(n) + " numbers", false;
    out.kind = CompiledValue::Kind::Vector;
    for (int i = 0; i < n; ++i) {
        const auto f = jsonFloat(j[static_cast<size_t>(i)]);
        if (!f) return err = "expected a list of " + std::to_string(n) + " finite numbers", false;
        out.vec[i] = *f;
    }
    return true;
}

bool compileObjectRef(const Json& j, const TypeInfo* comp, const CompileContext& ctx, CompiledValue& out,
                      std::string& err) {
    if (j.is_null()) {
        // The binder skips Null when applying, so a null reference leaves the field at its
        // existing value.
        out.kind = CompiledValue::Kind::Null;
        return true;
    }
    if (!j.is_string()) return err = "expected a reference like \"/Object/Child\"", false;
    std::string ref = j.get<std::string>();
    if (ref.empty() || ref.front() != '/') return err = "expected a reference like \"/Object/Child\", found \"" + ref + "\"", false;
    const size_t colon = ref.find(':');
    // "/Menu/Play:Button" splits into the path "/Menu/Play" and the type "Button". Without a
    // colon, npos makes this the whole string.
    std::string path = ref.substr(0, colon);
    const TypeInfo* want = comp;
    if (colon != std::string::npos) {
        const std::string typeName = ref.substr(colon + 1);
        const TypeInfo* named = registry().find(typeName);
        if (!named) return err = "unknown type \"" + typeName + "\" in reference \"" + ref + "\"", false;
        // A named type may be the field's own type or one derived from it. An object field has no
        // component type to match, so it accepts any registered name.
        if (comp && !named->isA(*comp))
            return err = "\"" + ref + "\" names a " + typeName + ", the field holds a " + comp->name, false;
        want = named;
    }
    const int index = ctx.resolvePath(path);
    if (index < 0) return err = "no object at \"" + path + "\"", false;
    if (want && !ctx.hasComponent(index, *want))
        return err = "the object at \"" + path + "\" has no " + want->name, false;
    out.kind = CompiledValue::Kind::Object;
    out.object = index;
    return true;
}

bool compileAssetRef(const Json& j, std::string_view kind, const CompileContext& ctx, CompiledValue& out,
                     std::string& err) {
    if (j.is_null()) {
        out.kind = CompiledValue::Kind::Null;
        return true;
    }
    const std::string prefix = std::string(kind) + ":";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // For the kind "clip", "clip:jump" leaves the name "jump".
    if (!j.is_string() || j.get<std::string>().rfind(prefix, 0) != 0)
        return err = "expected a reference like \"" + prefix + "NAME\"", false;
    const std::string name = j.get<std::string>().substr(prefix.size());
    const void* a = ctx.resolveAsset(kind, name);
    if (!a) return err = "no " + std::string(kind) + " named \"" + name + "\"", false;
    out.kind = CompiledValue::Kind::Asset;
    // The type is dropped here and the field's traits cast it back, so the resolver must return an
    // asset of the C++ type mapped to this kind.
    out.asset = a;
    return true;
}

// Calls are appended as they pass, so after a failure the output may hold the earlier ones and
// must not be used. Messages start with the entry's position, such as "[2]: ".
bool compileCalls(const Json& j, const CompileContext& ctx, CompiledValue& out, std::string& err) {
    if (!j.is_array()) return err = "expected a list of calls {\"target\": \"/Obj:Type\", \"method\": \"Name\"}", false;
    out.kind = CompiledValue::Kind::Calls;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& c = j[i];
        const std::string at = "[" + std::to_string(i) + "]: ";
        if (!c.is_object() || !c.contains("target") || !c.contains("method") || !c["target"].is_string() ||
            !c["method"].is_string())
            return err = at + "expected {\"target\": \"/Obj:Type\", \"method\": \"Name\"}", false;
        // Refusing unknown keys matters for a misspelt "arg": if ignored, the call would silently
        // expect the widget's value instead.
        for (auto& [key, _] : c.items())
            if (key != "target" && key != "method" && key != "arg")
                return err = at + "unknown key \"" + key + "\"", false;
        auto call = std::make_shared<CompiledValue::Call>();
        const std::string target = c["target"].get<std::string>();
        const std::string method = c["method"].get<std::string>();
        const size_t colon = target.find(':');
        const int index = ctx.resolvePath(target.substr(0, colon));
        if (index < 0) return err = at + "no object at \"" + target.substr(0, colon) + "\"", false;
        call->targetObject = index;
        ValueKind argKind = ValueKind::Bool;  // SetActive
        if (colon == std::string::npos) {
            if (method != "SetActive")
                return err = at + "a call on an object itself can only be SetActive; name a component as \"" +
                             target + ":Type\"",
                       false;
        } else {
            const std::string typeName = target.substr(colon + 1);
            call->targetType = registry().find(typeName);
            if (!call->targetType) return err = at + "unknown type \"" + typeName + "\"", false;
            if (!ctx.hasComponent(index, *call->targetType))
                return err = at + "the object at \"" + target.substr(0, colon) + "\" has no " + typeName, false;
            // Operations inherited from base types are found too.
            call->method = call->targetType->method(method);
            if (!call->method) return err = at + typeName + " has no operation \"" + method + "\"", false;
            argKind = call->method->arg;
        }
        // A given argument is fixed at load and must fit the operation. A missing one means the
        // value is supplied at invocation, unless the operation takes none.
        if (c.contains("arg")) {
            const Json& a = c["arg"];
            bool ok = false;
            switch (argKind) {
                // Leaves ok false, so an argument for an operation that takes none is refused.
                case ValueKind::None: break;
                // The comma keeps both assignments under the if, while the break runs either way.
                case ValueKind::Int: if (auto v = jsonInt(a)) ok = true, call->arg = *v; break;
                case ValueKind::Float: if (auto v = jsonFloat(a)) ok = true, call->arg = *v; break;
                case ValueKind::Bool: ok = a.is_boolean(); if (ok) call->arg = a.get<bool>(); break;
                case ValueKind::String: ok = a.is_string(); if (ok) call->arg = a.get<std::string>(); break;
            }
            if (!ok)
                return err = at + method + " takes " +
                             (argKind == ValueKind::None ? std::string("no argument")
                                                         : std::string("a ") + kindName(argKind) + " argument"),
                       false;
        } else if (argKind != ValueKind::None) {
            call->dynamicArg = true;  // the widget passes its own value
        }
        out.calls.push_back(std::move(call));
    }
    return true;
}

}  // namespace detail

std::optional<int> jsonInt(const Json& j) {
    // Unsigned first: a huge unsigned number read as signed would wrap to a small one.
    if (j.is_number_unsigned())
        return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                   ? std::optional(static_cast<int>(j.get<uint64_t>()))
                   : std::nullopt;
    // Negative integers pass this point, while floats are turned away, even whole ones such as
    // 2.0.
    if (!j.is_number_integer()) return std::nullopt;
    const auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<float> jsonFloat(const Json& j) {
    if (!j.is_number()) return std::nullopt;
    const float f = static_cast<float>(j.get<double>());
    // A number can be finite as a double yet too large for a float: 1e39 becomes infinity when
    // narrowed and is refused.
    return std::isfinite(f) ? std::optional(f) : std::nullopt;
}
}  // namespace sf
