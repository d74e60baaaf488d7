#pragma once
// Low-poly meshes generated in code: flat-shaded triangles, every triangle with its own face normal.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace sf {

// PlaneTile: one of the plane's kPlaneTiles x kPlaneTiles squares with the same grid, so a large
// floor can be drawn in pieces that each pay only for the lights and shadows over them.
// FarSphere: the sphere with fewer faces, for one that covers few pixels (see meshAtDistance);
// content never names it.
enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane, PlaneTile, FarSphere, Count };
constexpr int kPlaneTiles = 8;

struct MeshData {
    // Per vertex: position xyz, normal xyz.
    std::vector<float> vertices;
    int vertexCount() const { return static_cast<int>(vertices.size() / 6); }
};

// The same triangles over each distinct corner once (a flat face's corners are shared within the
// face), for a renderer that shades each vertex once however many triangles meet at it.
struct IndexedMesh {
    std::vector<float> vertices;  // as MeshData's
    std::vector<std::uint16_t> indices;
};
IndexedMesh indexed(const MeshData& mesh);

// The primitives at their standard sizes: box 1 m cube, sphere 1 m across, capsule and cylinder
// 2 m tall and 1 m across (along y), plane 10 x 10 m at y = 0 facing up. All centred on the origin.
const MeshData& primitiveMesh(Primitive p);
// Size of the primitive's bounding box.
Vec3 primitiveSize(Primitive p);
// "box", "sphere", ...; Primitive::Count for a name that is not a primitive.
Primitive primitiveFromName(const std::string_view name);
// The mesh to draw `mesh` with when `model` places it `distance` metres from a camera that sees
// `pixelsPerRadian` pixels to a radian: the far sphere for a sphere under kFarSpherePixels across
// (its outline stays round to the eye), else `mesh` itself.
constexpr float kFarSpherePixels = 40;
Primitive meshAtDistance(Primitive mesh, const glm::mat4& model, float distance, float pixelsPerRadian);

}  // namespace sf
