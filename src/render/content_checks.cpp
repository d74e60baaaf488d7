/*
 * Tightens a declared field by wrapping its functions in closures that hold the previous ones.
 * Compiling runs the old step first and tests its result, so earlier errors pass through
 * unchanged; setting tests the value before the old setter sees it.
 */
#include "render/content_checks.h"

#include <sstream>
#include <vector>

namespace sf {

void restrictToChoices(FieldInfo& field, std::initializer_list<const char*> choices) {
    std::vector<std::string> list(choices.begin(), choices.end());
    // Copied before field.compile is replaced, as the closure would otherwise call itself.
    auto base = field.compile;
    field.compile = [base, list](const Json& j, const CompileContext& ctx, CompiledValue& out, std::string& err) {
        if (!base(j, ctx, out, err)) return false;
        const std::string& v = std::get<std::string>(out.scalar);
        for (const std::string& c : list)
            if (c == v) return true;
        // With the choices sky and color, the word skyy gives: "skyy" is not one of sky, color.
        err = "\"" + v + "\" is not one of";
        for (size_t i = 0; i < list.size(); ++i) err += (i ? ", " : " ") + list[i];
        return false;
    };
    auto baseSet = field.set;
    if (baseSet)
        field.set = [baseSet, list](Component& c, const Value& v) {
            const auto* s = std::get_if<std::string>(&v);
            if (!s) return false;
            for (const std::string& x : list)
                if (x == *s) return baseSet(c, v);
            return false;
        };
}

void restrictToRange(FieldInfo& field, float lo, float hi) {
    auto base = field.compile;
    field.compile = [base, lo, hi](const Json& j, const CompileContext& ctx, CompiledValue& out, std::string& err) {
        if (!base(j, ctx, out, err)) return false;
        // Whole numbers are compared as floats. Both ends are allowed, so 1 and 179 pass a range
        // of 1 to 179.
        const float v = std::holds_alternative<float>(out.scalar) ? std::get<float>(out.scalar)
                                                                   : static_cast<float>(std::get<int>(out.scalar));
        if (v < lo || v > hi) {
            std::ostringstream m;
            m << "must be from " << lo << " to " << hi << ", not " << v;
            err = m.str();
            return false;
        }
        return true;
    };
}

}  // namespace sf
