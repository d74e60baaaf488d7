/*
 * Converts between text and the Value variant. The caller of parseValue names the kind it wants,
 * and the text is never used to guess one. toString produces readable text rather than an exact
 * round trip: strings gain quotes and floats are shortened.
 */
#include "engine/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace sf {

const char* kindName(ValueKind k) {
    switch (k) {
        case ValueKind::None: return "nothing";
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::Bool: return "bool";
        case ValueKind::String: return "string";
    }
    return "?";
}

bool parseValue(std::string_view t, ValueKind want, Value& out) {
    switch (want) {
        // Non-empty text returns false, yet out has already been cleared.
        case ValueKind::None: out = std::monostate{}; return t.empty();
        case ValueKind::String: out = std::string(t); return true;
        case ValueKind::Bool:
            if (t == "true") { out = true; return true; }
            if (t == "false") { out = false; return true; }
            return false;
        case ValueKind::Int: {
            int v = 0;
            auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            // The whole text must be consumed: "12" passes, while "12x", "" and "2147483648" (out
            // of range) fail and leave out unchanged.
            if (ec != std::errc() || p != t.data() + t.size()) return false;
            out = v;
            return true;
        }
        case ValueKind::Float: {
            float v = 0;
            auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            // from_chars accepts "inf" and "nan", so the finite check is what refuses them.
            if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v)) return false;
            out = v;
            return true;
        }
    }
    return false;
}

std::string toString(const Value& v) {
    struct V {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            char buf[32];
            // %g keeps six significant digits: 0.1234567 prints as 0.123457, and 2.0 as 2, just
            // like an int.
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
            return buf;
        }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    };
    return std::visit(V{}, v);
}

}  // namespace sf
