#pragma once
// Plain values that cross the registry: method arguments and scalar fields.
#include <string>
#include <string_view>
#include <variant>

namespace sf {

using Value = std::variant<std::monostate, int, float, bool, std::string>;

enum class ValueKind { None, Int, Float, Bool, String };

inline ValueKind kindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }

const char* kindName(ValueKind k);

// Parses a scenario or console token into a value of the wanted kind; false if it doesn't fit.
bool parseValue(std::string_view token, ValueKind want, Value& out);

std::string toString(const Value& v);

}  // namespace sf
