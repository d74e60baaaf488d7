#pragma once
// The one registry of every component type's fields and operations by name. It serves the content
// loader, widget bindings, delayed calls, the scenario runner, validation and the console.
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/value.h"

namespace sf {

class Routine;
using Json = nlohmann::json;

// A content value checked and resolved at load, ready to be written into any number of instances.
struct CompiledValue {
    enum class Kind { Null, Scalar, Vector, Object, Asset, Array, Calls };
    Kind kind = Kind::Null;
    Value scalar;
    Vec4 vec{0};
    int object = -1;               // object index within the prefab being instantiated
    const void* asset = nullptr;   // a loaded asset (clip, sprite, font, template)
    std::vector<CompiledValue> items;
    struct Call;                   // a bound operation (buttons, toggles, sliders)
    std::vector<std::shared_ptr<const Call>> calls;
};

// Context for checking one field of one component while a scene or template is compiled.
struct CompileContext {
    // Object index for a "/A/B" path within the same scene or template, or -1.
    std::function<int(std::string_view path)> resolvePath;
    // Does object `index` carry a component of `type` (or one derived from it)?
    std::function<bool(int index, const TypeInfo& type)> hasComponent;
    // A loaded asset of that kind and name, or nullptr.
    std::function<const void*(std::string_view kind, std::string_view name)> resolveAsset;
};

// The objects of one instance of a prefab, in prefab order.
struct InstanceContext {
    std::vector<GameObject*> objects;
};

// A mistake in how types are registered (a second registration, a base registered too late, a rule
// on a field that cannot hold it): the program is wrong, not its content.
struct RegistrationError : std::logic_error {
    using std::logic_error::logic_error;
};

// A rule a field's values keep, declared with the field: the reason a value is refused, or "".
using ValueRule = std::function<std::string(const Value&)>;

struct FieldInfo {
    std::string name;
    std::string typeName;                 // for messages: "int", "Text", "template[]", ...
    bool required = false;
    size_t minCount = 0;  // a list that the behaviour indexes needs at least this many elements
    ValueKind scalarKind = ValueKind::None;  // settable/readable kind for `set` and `expect field`
    std::function<bool(const Json&, const CompileContext&, CompiledValue&, std::string& error)> compile;
    std::function<void(Component&, const CompiledValue&, const InstanceContext&)> apply;
    std::function<Value(const Component&)> get;
    std::function<bool(Component&, const Value&)> set;
    // The object or component the field holds (index >= 0: element of a list); nullptr if none.
    std::function<Object*(const Component&, int index)> refAt;
    // A list of numbers, bools, texts or assets: its length and element i, read and written alone
    // (a scenario's REF.field[i]); elementKind None means its elements cannot be written.
    std::function<int(const Component&)> countOf;
    std::function<Value(const Component&, int index)> getAt;
    std::function<bool(Component&, int index, const Value&)> setAt;
    ValueKind elementKind = ValueKind::None;
    std::vector<ValueRule> rules;

    // Value rules, declared in a type's bind(): b.field("quality", &X::quality).choices({"low", "high"}).
    FieldInfo& choices(std::initializer_list<const char*> allowed);
    FieldInfo& choices(std::initializer_list<int> allowed);
    template <class E>
        requires std::is_enum_v<E>
    FieldInfo& choices(std::initializer_list<E> allowed) {
        std::vector<int> values;
        for (E e : allowed) values.push_back(static_cast<int>(e));
        return choices(values);
    }
    FieldInfo& range(float min, float max);

    // Why the rules refuse `v`, or "" when they all allow it.
    std::string refusal(const Value& v) const;
    // Content: the type's own check of the value, then the rules.
    bool load(const Json& j, const CompileContext& ctx, CompiledValue& out, std::string& error) const;
    // A scenario or the console: the rules, then the write; false with `error` when refused.
    bool write(Component& c, const Value& v, std::string& error) const;

private:
    FieldInfo& choices(const std::vector<int>& allowed);
    FieldInfo& addRule(ValueRule rule);
};

struct MethodInfo {
    std::string name;
    ValueKind arg = ValueKind::None;
    bool routine = false;  // returns a Routine, which the call starts on the component
    std::function<void(Component&, const Value&)> call;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    bool hasUpdate = false, hasLateUpdate = false, hasFixedUpdate = false;
    std::vector<Component*> live;  // every non-destroyed instance, in creation order

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
    bool isA(const TypeInfo& other) const;
};

// A bound call on a target, resolved at load: a widget event, an argument set in content or passed on.
struct CompiledValue::Call {
    int targetObject = -1;                 // prefab object index
    const TypeInfo* targetType = nullptr;  // nullptr: a call on the GameObject itself (SetActive)
    const MethodInfo* method = nullptr;
    bool dynamicArg = false;               // the widget's own value is passed (toggle state, slider value)
    Value arg;
};

// A resolved call on a live instance.
struct BoundCall {
    Ref<GameObject> object;
    Ref<Component> target;
    const MethodInfo* method = nullptr;
    bool dynamicArg = false;
    Value arg;
    void invoke(const Value& dynamicValue = {}) const;
};
using CallList = std::vector<BoundCall>;

// ---- field traits: how each C++ field type is checked, written and read --------------------------

template <class T, class = void>
struct FieldTraits;  // unsupported field type

// Asset kinds: specialise to map a C++ asset type to its reference prefix ("clip", "sprite", ...).
template <class T>
struct AssetKind;

// A JSON number as an int or a finite float; nullopt when it is no such number or out of range.
std::optional<int> jsonInt(const Json& j);
std::optional<float> jsonFloat(const Json& j);

namespace detail {
bool compileNumber(const Json& j, bool integral, CompiledValue& out, std::string& err);
bool compileVector(const Json& j, int n, CompiledValue& out, std::string& err);
bool compileObjectRef(const Json& j, const TypeInfo* comp, const CompileContext& ctx, CompiledValue& out,
                      std::string& err);
bool compileAssetRef(const Json& j, std::string_view kind, const CompileContext& ctx, CompiledValue& out,
                     std::string& err);
bool compileCalls(const Json& j, const CompileContext& ctx, CompiledValue& out, std::string& err);
Component* findComponent(GameObject* o, const TypeInfo& type);
const TypeInfo& typeOf(std::type_index t);
}  // namespace detail

template <>
struct FieldTraits<int> {
    static constexpr const char* name = "int";
    static constexpr ValueKind kind = ValueKind::Int;
    static bool compile(const Json& j, const CompileContext&, CompiledValue& o, std::string& e) {
        return detail::compileNumber(j, true, o, e);
    }
    static void apply(int& f, const CompiledValue& v, const InstanceContext&) { f = std::get<int>(v.scalar); }
    static Value get(const int& f) { return f; }
    static bool set(int& f, const Value& v) {
        if (auto* i = std::get_if<int>(&v)) return f = *i, true;
        return false;
    }
};

template <>
struct FieldTraits<float> {
    static constexpr const char* name = "float";
    static constexpr ValueKind kind = ValueKind::Float;
    static bool compile(const Json& j, const CompileContext&, CompiledValue& o, std::string& e) {
        return detail::compileNumber(j, false, o, e);
    }
    static void apply(float& f, const CompiledValue& v, const InstanceContext&) { f = std::get<float>(v.scalar); }
    static Value get(const float& f) { return f; }
    static bool set(float& f, const Value& v) {
        if (auto* x = std::get_if<float>(&v)) return f = *x, true;
        if (auto* i = std::get_if<int>(&v)) return f = static_cast<float>(*i), true;
        return false;
    }
};

template <>
struct FieldTraits<bool> {
    static constexpr const char* name = "bool";
    static constexpr ValueKind kind = ValueKind::Bool;
    static bool compile(const Json& j, const CompileContext&, CompiledValue& o, std::string& e) {
        if (!j.is_boolean()) return e = "expected true or false", false;
        o.kind = CompiledValue::Kind::Scalar;
        o.scalar = j.get<bool>();
        return true;
    }
    static void apply(bool& f, const CompiledValue& v, const InstanceContext&) { f = std::get<bool>(v.scalar); }
    static Value get(const bool& f) { return f; }
    static bool set(bool& f, const Value& v) {
        if (auto* b = std::get_if<bool>(&v)) return f = *b, true;
        return false;
    }
};

// An enum is held as its number in content and scenarios; declare its values with choices().
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* name = "enum";
    static constexpr ValueKind kind = ValueKind::Int;
    static bool compile(const Json& j, const CompileContext&, CompiledValue& o, std::string& e) {
        return detail::compileNumber(j, true, o, e);
    }
    static void apply(E& f, const CompiledValue& v, const InstanceContext&) { f = static_cast<E>(std::get<int>(v.scalar)); }
    static Value get(const E& f) { return static_cast<int>(f); }
    static bool set(E& f, const Value& v) {
        if (auto* i = std::get_if<int>(&v)) return f = static_cast<E>(*i), true;
        return false;
    }
};

template <>
struct FieldTraits<std::string> {
    static constexpr const char* name = "string";
    static constexpr ValueKind kind = ValueKind::String;
    static bool compile(const Json& j, const CompileContext&, CompiledValue& o, std::string& e) {
        if (!j.is_string()) return e = "expected a string", false;
        o.kind = CompiledValue::Kind::Scalar;
        o.scalar = j.get<std::string>();
        return true;
    }
    static void apply(std::string& f, const CompiledValue& v, const InstanceContext&) {
        f = std::get<std::string>(v.scalar);
    }
    static Value get(const std::string& f) { return f; }
    static bool set(std::string& f, const Value& v) {
        if (auto* s = std::get_if<std::string>(&v)) return f = *s, true;
        return false;
    }
};

template <>
struct FieldTraits<Vec2> {
    static constexpr const char* name = "vector2";
    static constexpr ValueKind kind = ValueKind::None;
    static bool compile(const Json& j, const CompileContext&, CompiledValue& o, std::string& e) {
        return detail::compileVector(j, 2, o, e);
    }
    static void apply(Vec2& f, const CompiledValue& v, const InstanceContext&) { f = Vec2(v.vec); }
};

template <>
struct FieldTraits<Vec3> {
    static constexpr const char* name = "vector3";
    static constexpr ValueKind kind = ValueKind::None;
    static bool compile(const Json& j, const CompileContext&, CompiledValue& o, std::string& e) {
        return detail::compileVector(j, 3, o, e);
    }
    static void apply(Vec3& f, const CompiledValue& v, const InstanceContext&) { f = Vec3(v.vec); }
};

template <>
struct FieldTraits<Color> {
    static constexpr const char* name = "color";
    static constexpr ValueKind kind = ValueKind::None;
    static bool compile(const Json& j, const CompileContext&, CompiledValue& o, std::string& e) {
        if (j.is_array() && j.size() == 3) {
            Json k = j;
            k.push_back(1.0);
            return detail::compileVector(k, 4, o, e);
        }
        return detail::compileVector(j, 4, o, e);
    }
    static void apply(Color& f, const CompiledValue& v, const InstanceContext&) {
        f = {v.vec.x, v.vec.y, v.vec.z, v.vec.w};
    }
};

template <>
struct FieldTraits<Ref<GameObject>> {
    static constexpr const char* name = "object";
    static constexpr ValueKind kind = ValueKind::None;
    static bool compile(const Json& j, const CompileContext& c, CompiledValue& o, std::string& e) {
        return detail::compileObjectRef(j, nullptr, c, o, e);
    }
    static void apply(Ref<GameObject>& f, const CompiledValue& v, const InstanceContext& ctx) {
        f = v.object >= 0 ? ctx.objects[v.object] : nullptr;
    }
    static Object* ref(const Ref<GameObject>& f) { return f.get(); }
};

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static inline const std::string typeLabel = [] { return std::string("component"); }();
    static constexpr const char* name = "component";
    static constexpr ValueKind kind = ValueKind::None;
    static bool compile(const Json& j, const CompileContext& c, CompiledValue& o, std::string& e) {
        return detail::compileObjectRef(j, &detail::typeOf(typeid(T)), c, o, e);
    }
    static void apply(Ref<T>& f, const CompiledValue& v, const InstanceContext& ctx) {
        f = v.object >= 0
                ? static_cast<T*>(detail::findComponent(ctx.objects[v.object], detail::typeOf(typeid(T))))
                : nullptr;
    }
    static Object* ref(const Ref<T>& f) { return f.get(); }
};

template <class T>
struct FieldTraits<const T*, std::void_t<decltype(AssetKind<T>::name)>> {
    static constexpr const char* name = AssetKind<T>::name;
    static constexpr ValueKind kind = ValueKind::None;
    static bool compile(const Json& j, const CompileContext& c, CompiledValue& o, std::string& e) {
        return detail::compileAssetRef(j, AssetKind<T>::name, c, o, e);
    }
    static void apply(const T*& f, const CompiledValue& v, const InstanceContext&) {
        f = static_cast<const T*>(v.asset);
    }
    // Read as the asset's name ("" when none), so a scenario can check which picture or clip is
    // held; only content sets it.
    static Value get(const T* const& f)
        requires requires { f->name; }
    {
        return f ? std::string(f->name) : std::string();
    }
    static bool set(const T*&, const Value&) { return false; }
};

template <>
struct FieldTraits<CallList> {
    static constexpr const char* name = "calls";
    static constexpr ValueKind kind = ValueKind::None;
    static bool compile(const Json& j, const CompileContext& c, CompiledValue& o, std::string& e) {
        return detail::compileCalls(j, c, o, e);
    }
    static void apply(CallList& f, const CompiledValue& v, const InstanceContext& ctx);
};

template <class E>
struct FieldTraits<std::vector<E>, std::void_t<decltype(FieldTraits<E>::name)>> {
    static constexpr const char* name = "list";
    static constexpr ValueKind kind = ValueKind::None;
    static bool compile(const Json& j, const CompileContext& c, CompiledValue& o, std::string& e) {
        if (!j.is_array()) return e = std::string("expected a list of ") + FieldTraits<E>::name, false;
        o.kind = CompiledValue::Kind::Array;
        o.items.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldTraits<E>::compile(j[i], c, o.items[i], e)) {
                std::string at(1, '[');  // built up: operator+ on a literal trips a GCC 12 false warning
                at += std::to_string(i);
                at += "]: ";
                e.insert(0, at);
                return false;
            }
        }
        return true;
    }
    static void apply(std::vector<E>& f, const CompiledValue& v, const InstanceContext& ctx) {
        f.clear();
        f.resize(v.items.size());
        for (size_t i = 0; i < v.items.size(); ++i)
            if (v.items[i].kind != CompiledValue::Kind::Null) FieldTraits<E>::apply(f[i], v.items[i], ctx);
    }
};

// ---- the binder each component type's static bind() receives ---------------------------------------

template <class T>
class Binder {
public:
    explicit Binder(TypeInfo& info) : info_(info) {}

    // Declares a field by its content name; returns it so it can be marked required or given rules.
    template <class B, class M>
    FieldInfo& field(std::string_view name, M B::*member) {
        static_assert(std::is_base_of_v<B, T> || std::is_same_v<B, T>);
        using Tr = FieldTraits<M>;
        FieldInfo f;
        f.name = std::string(name);
        f.typeName = Tr::name;
        f.scalarKind = Tr::kind;
        f.compile = &Tr::compile;
        f.apply = [member](Component& c, const CompiledValue& v, const InstanceContext& ctx) {
            if (v.kind != CompiledValue::Kind::Null) Tr::apply(static_cast<B&>(c).*member, v, ctx);
        };
        if constexpr (requires(const M& m) { Tr::get(m); }) {
            f.get = [member](const Component& c) { return Tr::get(static_cast<const B&>(c).*member); };
            f.set = [member](Component& c, const Value& v) { return Tr::set(static_cast<B&>(c).*member, v); };
        }
        f.refAt = [member](const Component& c, int index) -> Object* {
            const M& m = static_cast<const B&>(c).*member;
            return refOf(m, index);
        };
        if constexpr (requires { typename M::value_type; }) {
            using E = typename M::value_type;
            if constexpr (std::is_same_v<M, std::vector<E>> && !std::is_same_v<E, bool> &&
                          requires(const E& e) { FieldTraits<E>::get(e); }) {
                f.elementKind = FieldTraits<E>::kind;
                f.countOf = [member](const Component& c) {
                    return static_cast<int>((static_cast<const B&>(c).*member).size());
                };
                f.getAt = [member](const Component& c, int i) {
                    return FieldTraits<E>::get((static_cast<const B&>(c).*member)[static_cast<size_t>(i)]);
                };
                f.setAt = [member](Component& c, int i, const Value& v) {
                    return FieldTraits<E>::set((static_cast<B&>(c).*member)[static_cast<size_t>(i)], v);
                };
            }
        }
        info_.fields.push_back(std::move(f));
        return info_.fields.back();
    }

    // Declares an operation by name: no argument or one int, float, bool or string.
    template <class B, class R, class... A>
    void method(std::string_view name, R (B::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "operations take at most one argument");
        MethodInfo m;
        m.name = std::string(name);
        m.routine = std::is_same_v<R, Routine>;
        if constexpr (sizeof...(A) == 1) {
            using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
            m.arg = argKind<Arg>();
            m.call = [fn](Component& c, const Value& v) {
                if constexpr (std::is_void_v<R>) (static_cast<B&>(c).*fn)(convert<Arg>(v));
                else finish<R>(c, (static_cast<B&>(c).*fn)(convert<Arg>(v)));
            };
        } else {
            m.call = [fn](Component& c, const Value&) {
                if constexpr (std::is_void_v<R>) (static_cast<B&>(c).*fn)();
                else finish<R>(c, (static_cast<B&>(c).*fn)());
            };
        }
        info_.methods.push_back(std::move(m));
    }

    // Declares an operation implemented outside the class (the game's additions to a kit's
    // component): `fn` takes the component, and optionally one int, float, bool or string.
    template <class Arg = void, class Fn>
    void extension(std::string_view name, Fn fn) {
        MethodInfo m;
        m.name = std::string(name);
        if constexpr (std::is_void_v<Arg>) {
            m.call = [fn](Component& c, const Value&) { fn(static_cast<T&>(c)); };
        } else {
            m.arg = argKind<Arg>();
            m.call = [fn](Component& c, const Value& v) { fn(static_cast<T&>(c), convert<Arg>(v)); };
        }
        info_.methods.push_back(std::move(m));
    }

private:
    template <class M>
    static Object* refOf(const M& m, int index) {
        if constexpr (requires { FieldTraits<M>::ref(m); }) {
            return index < 0 ? FieldTraits<M>::ref(m) : nullptr;
        } else if constexpr (requires { m.size(); m[0]; typename M::value_type; }) {
            using E = typename M::value_type;
            if constexpr (requires(const E& e) { FieldTraits<E>::ref(e); }) {
                if (index < 0 || index >= static_cast<int>(m.size())) return nullptr;
                return FieldTraits<E>::ref(m[index]);
            }
        }
        return nullptr;
    }
    template <class Arg>
    static constexpr ValueKind argKind() {
        if constexpr (std::is_same_v<Arg, int>) return ValueKind::Int;
        else if constexpr (std::is_same_v<Arg, float>) return ValueKind::Float;
        else if constexpr (std::is_same_v<Arg, bool>) return ValueKind::Bool;
        else {
            static_assert(std::is_same_v<Arg, std::string>, "argument must be int, float, bool or std::string");
            return ValueKind::String;
        }
    }
    template <class Arg>
    static Arg convert(const Value& v) {
        if constexpr (std::is_same_v<Arg, float>) {
            if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
        }
        if (auto* a = std::get_if<Arg>(&v)) return *a;
        return Arg{};
    }
    template <class R, class X>
    static void finish(Component& c, X&& result);

    TypeInfo& info_;
};

// ---- the registry ---------------------------------------------------------------------------------

class TypeRegistry {
public:
    // Registers T under `name`, derived from the registered type Base, and runs T::bind if present.
    // Only Component, the root, is registered without a base. A second registration of a name or
    // of a C++ type is a RegistrationError.
    template <class T, class Base = void>
    TypeInfo& add(std::string name);

    // Runs `registerTypes` the first time a group of that name is asked for and never again, so a
    // layer's registration can be asked for by everything that needs it.
    void group(std::string_view groupName, const std::function<void(TypeRegistry&)>& registerTypes);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index t) const;
    // A binder for a type registered elsewhere, to add operations to it (see Binder::extension).
    template <class T>
    Binder<T> extend() { return Binder<T>(const_cast<TypeInfo&>(of<T>())); }
    template <class T>
    const TypeInfo& of() const { return detail::typeOf(typeid(T)); }
    std::vector<const TypeInfo*> all() const;
    // Forgets every live-instance list (the engine clears all objects).
    void clearLive();

private:
    TypeInfo& insert(std::unique_ptr<TypeInfo> info, std::type_index base);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::vector<std::string> groups_;
};

TypeRegistry& registry();

template <class T, class Base>
TypeInfo& TypeRegistry::add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    if constexpr (std::is_void_v<Base>)
        static_assert(std::is_same_v<T, Component>, "name the base type: add<T, Base>(\"Name\")");
    else
        static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>, "T must derive from Base");
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->cppType = typeid(T);
    if constexpr (!std::is_abstract_v<T>) info->create = [] { return std::make_unique<T>(); };
    info->hasUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
    info->hasLateUpdate = !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
    info->hasFixedUpdate = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
    TypeInfo& ref = insert(std::move(info), typeid(Base));
    if constexpr (requires(Binder<T>& b) { T::bind(b); }) {
        Binder<T> b(ref);
        T::bind(b);
    }
    return ref;
}

template <class T>
T& GameObject::addComponent() {
    return static_cast<T&>(*addComponent(detail::typeOf(typeid(T))));
}

}  // namespace sf
