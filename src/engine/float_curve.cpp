/*
 * Evaluates piecewise linear curves and checks their content form; evaluate() divides by the gap
 * between keys, so it relies on the strictly rising times that compileCurve() enforces.
 */
#include "engine/float_curve.h"

#include <cmath>

namespace sf {

float FloatCurve::evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        // With keys (0, 0) and (2, 10), t = 0.5 gives 0 + 10 * 0.5 / 2 = 2.5.
        if (t <= b.time) return a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time);
    }
    return keys.back().value;
}

namespace detail {

bool compileCurve(const Json& j, CompiledValue& out, std::string& err) {
    if (!j.is_array() || j.empty()) return err = "expected a list of [time, value] keys, at least one", false;
    out.kind = CompiledValue::Kind::Array;
    out.items.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string at = "key " + std::to_string(i) + ": ";
        if (!compileVector(j[i], 2, out.items[i], err)) return err = at + "expected [time, value]", false;
        const Vec4& k = out.items[i].vec;
        if (!std::isfinite(k.x) || !std::isfinite(k.y)) return err = at + "number out of range", false;
        // Equal times are refused too, as they would make a zero-length segment.
        if (i > 0 && !(k.x > out.items[i - 1].vec.x))
            return err = at + "time " + j[i][0].dump() + " does not rise past the key before it", false;
    }
    return true;
}

}  // namespace detail
}  // namespace sf
