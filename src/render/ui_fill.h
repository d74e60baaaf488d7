#pragma once
// The visible part of a filled image as triangles in its rect (y up): horizontal fills grow from
// the left, vertical from the bottom, radial clockwise from the top like a clock hand.
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace sf {

struct FillVertex {
    Vec2 pos;  // within 0..size
    Vec2 uv;   // picture coordinates, v down
};

// Triangles (three vertices each) covering `amount` (0..1) of a `size` rect by `method`
// ("none", "horizontal", "vertical", "radial"; anything else fills it all).
std::vector<FillVertex> fillTriangles(std::string_view method, float amount, Vec2 size);

// Area of triangles, for tests and sanity checks.
float trianglesArea(const std::vector<FillVertex>& tris);

}  // namespace sf
