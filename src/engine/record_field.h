#pragma once
// A plain record held in a field (one row of a table set in content): a struct with
//
//     static void bindRecord(RecordBinder<TextAlpha>& b) { b.member("minAlpha", &TextAlpha::minAlpha); ... }
//
// is set as a JSON object of its members by name; members left out keep their defaults, unknown
// names and wrong values are load errors naming the member.
#include <string>
#include <string_view>
#include <vector>

#include "engine/registry.h"

namespace sf {

template <class R>
class RecordBinder {
public:
    struct Member {
        std::string name;
        bool (*compile)(const Json&, const CompileContext&, CompiledValue&, std::string&);
        std::function<void(R&, const CompiledValue&, const InstanceContext&)> apply;
    };

    template <class M>
    void member(std::string_view name, M R::*field) {
        using Tr = FieldTraits<M>;
        members.push_back({std::string(name), &Tr::compile,
                           [field](R& r, const CompiledValue& v, const InstanceContext& ctx) { Tr::apply(r.*field, v, ctx); }});
    }

    std::vector<Member> members;
};

template <class R>
struct FieldTraits<R, std::void_t<decltype(&R::bindRecord)>> {
    static constexpr const char* name = "record";
    static constexpr ValueKind kind = ValueKind::None;

    static const std::vector<typename RecordBinder<R>::Member>& members() {
        static const auto list = [] {
            RecordBinder<R> b;
            R::bindRecord(b);
            return b.members;
        }();
        return list;
    }

    static bool compile(const Json& j, const CompileContext& c, CompiledValue& o, std::string& e) {
        const auto& ms = members();
        if (!j.is_object()) return e = "expected an object of " + memberNames(), false;
        o.kind = CompiledValue::Kind::Array;
        o.items.assign(ms.size(), CompiledValue{});
        for (auto it = j.begin(); it != j.end(); ++it) {
            size_t i = 0;
            while (i < ms.size() && ms[i].name != it.key()) ++i;
            if (i == ms.size()) return e = "unknown member \"" + it.key() + "\" (members: " + memberNames() + ")", false;
            if (!ms[i].compile(it.value(), c, o.items[i], e)) return e = it.key() + ": " + e, false;
        }
        return true;
    }

    static void apply(R& r, const CompiledValue& v, const InstanceContext& ctx) {
        const auto& ms = members();
        for (size_t i = 0; i < ms.size() && i < v.items.size(); ++i)
            if (v.items[i].kind != CompiledValue::Kind::Null) ms[i].apply(r, v.items[i], ctx);
    }

private:
    static std::string memberNames() {
        std::string names;
        for (const auto& m : members()) names += (names.empty() ? "" : ", ") + m.name;
        return names;
    }
};

}  // namespace sf
