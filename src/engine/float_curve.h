#pragma once
// A curve of float over float, set in content as a list of [time, value] keys in rising time:
// straight lines between keys, the first key's value before it and the last key's after it.
#include <string>
#include <vector>

#include "engine/registry.h"

namespace sf {

class FloatCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
    };
    std::vector<Key> keys;

    // 0 for a curve with no keys.
    float evaluate(float t) const;
};

namespace detail {
// Checks a content curve: a list of at least one [time, value] pair of finite numbers, times rising.
bool compileCurve(const Json& j, CompiledValue& out, std::string& err);
}  // namespace detail

template <>
struct FieldTraits<FloatCurve> {
    static constexpr const char* name = "curve";
    static constexpr ValueKind kind = ValueKind::None;
    static bool compile(const Json& j, const CompileContext&, CompiledValue& o, std::string& e) {
        return detail::compileCurve(j, o, e);
    }
    static void apply(FloatCurve& f, const CompiledValue& v, const InstanceContext&) {
        f.keys.clear();
        for (const CompiledValue& k : v.items) f.keys.push_back({k.vec.x, k.vec.y});
    }
};

}  // namespace sf
