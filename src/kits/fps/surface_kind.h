#pragma once
// What a shot struck is made of, read from the look of the struck object, so a hit can throw
// sparks off metal and dust off stone or wood.
#include <string_view>

namespace sf {

class GameObject;

enum class SurfaceKind { Metal, Stone, Wood };

// The kind of a surface drawn with `material` (a texture name) on `shape`; an untextured model
// goes by its shape, and anything else unknown counts as metal, whose sparks every surface showed
// before there were kinds.
SurfaceKind surfaceKindOf(std::string_view material, std::string_view shape);
// The kind of `struck`: its own look, else that of the nearest parent or child with one.
SurfaceKind surfaceKindOf(const GameObject& struck);

}  // namespace sf
