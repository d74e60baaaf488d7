#include "render/meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

namespace sf {

namespace {
constexpr float kPi = 3.14159265f;
constexpr int kPlaneCells = 16;  // the plane's grid, per side

struct Builder {
    MeshData m;
    // The face normal of a triangle wound counter-clockwise seen from outside; none if degenerate
    // (at a pole).
    static std::optional<Vec3> normal(Vec3 a, Vec3 b, Vec3 c) {
        const Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (len < 1e-7f) return std::nullopt;
        return n / len;
    }
    void corners(Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
        for (const Vec3& v : {a, b, c}) m.vertices.insert(m.vertices.end(), {v.x, v.y, v.z, n.x, n.y, n.z});
    }
    void tri(Vec3 a, Vec3 b, Vec3 c) {
        if (const auto n = normal(a, b, c)) corners(a, b, c, *n);
    }
    // A flat quad's two triangles share one normal, so they share their corners once indexed.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        const auto n1 = normal(a, b, c), n2 = normal(a, c, d);
        if (n1 && n2 && glm::dot(*n1, *n2) > 0.99999f) {
            const Vec3 n = glm::normalize(*n1 + *n2);
            corners(a, b, c, n);
            corners(a, c, d, n);
            return;
        }
        tri(a, b, c);
        tri(a, c, d);
    }
};

// Every triangle is wound so that cross(b - a, c - a) points out of the shape. The renderer's z
// flip into GL's right-handed space mirrors that, so it culls with clockwise front faces.
MeshData box() {
    Builder b;
    const float h = 0.5f;
    const Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}};
    b.quad(p[0], p[3], p[2], p[1]);  // back (-z)
    b.quad(p[4], p[5], p[6], p[7]);  // front (+z)
    b.quad(p[0], p[4], p[7], p[3]);  // left (-x)
    b.quad(p[1], p[2], p[6], p[5]);  // right (+x)
    b.quad(p[3], p[7], p[6], p[2]);  // top (+y)
    b.quad(p[0], p[1], p[5], p[4]);  // bottom (-y)
    return std::move(b.m);
}

// A surface of revolution around y: `ring(i)` gives (radius, y) for rings 0..rings, bottom to top.
template <class Ring>
MeshData revolve(int segments, int rings, Ring ring, bool capBottom, bool capTop) {
    Builder b;
    auto at = [&](int i, int s) {
        auto [r, y] = ring(i);
        if (std::abs(r) < 1e-5f) r = 0;  // a pole: exact, so its slivers are dropped as degenerate
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        return Vec3{r * std::cos(a), y, r * std::sin(a)};
    };
    for (int i = 0; i < rings; ++i)
        for (int s = 0; s < segments; ++s) b.quad(at(i, s), at(i + 1, s), at(i + 1, s + 1), at(i, s + 1));
    if (capBottom) {
        const float y = ring(0).second;
        for (int s = 0; s < segments; ++s) b.tri(Vec3{0, y, 0}, at(0, s), at(0, s + 1));
    }
    if (capTop) {
        const float y = ring(rings).second;
        for (int s = 0; s < segments; ++s) b.tri(Vec3{0, y, 0}, at(rings, s + 1), at(rings, s));
    }
    return std::move(b.m);
}

MeshData sphere(int segments, int rings) {
    return revolve(segments, rings,
                   [&](int i) {
                       const float t = kPi * (static_cast<float>(i) / rings - 0.5f);
                       return std::pair{0.5f * std::cos(t), 0.5f * std::sin(t)};
                   },
                   false, false);
}

MeshData capsule() {
    // Hemispheres of radius 0.5 on a 1 m straight middle: 2 m tall.
    const int cap = 4;
    return revolve(12, 2 * cap + 1,
                   [&](int i) {
                       if (i <= cap) {
                           const float t = kPi * 0.5f * (static_cast<float>(i) / cap - 1);
                           return std::pair{0.5f * std::cos(t), -0.5f + 0.5f * std::sin(t)};
                       }
                       const float t = kPi * 0.5f * static_cast<float>(i - cap - 1) / cap;
                       return std::pair{0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)};
                   },
                   false, false);
}

MeshData cylinder() {
    return revolve(12, 1, [](int i) { return std::pair{0.5f, i == 0 ? -1.0f : 1.0f}; }, true, true);
}

// A square grid of `cells` x `cells` quads of the plane's step, centred on the origin.
MeshData planeGrid(int cells) {
    Builder b;
    const float step = 10.0f / kPlaneCells, h = step * static_cast<float>(cells) / 2;
    for (int i = 0; i < cells; ++i)
        for (int k = 0; k < cells; ++k) {
            const float x = -h + step * static_cast<float>(i), z = -h + step * static_cast<float>(k);
            b.quad({x, 0, z}, {x, 0, z + step}, {x + step, 0, z + step}, {x + step, 0, z});
        }
    return std::move(b.m);
}

// A grid rather than one quad: lights and fog are worked out per vertex.
MeshData plane() { return planeGrid(kPlaneCells); }
}  // namespace

const MeshData& primitiveMesh(Primitive p) {
    static const std::array<MeshData, 7> meshes = {box(),     sphere(12, 8), capsule(),   cylinder(),
                                                   plane(),   planeGrid(kPlaneCells / kPlaneTiles), sphere(8, 6)};
    return meshes[static_cast<size_t>(p == Primitive::Count ? Primitive::Box : p)];
}

Vec3 primitiveSize(Primitive p) {
    switch (p) {
        case Primitive::Capsule:
        case Primitive::Cylinder: return {1, 2, 1};
        case Primitive::Plane: return {10, 0, 10};
        case Primitive::PlaneTile: return {10.0f / kPlaneTiles, 0, 10.0f / kPlaneTiles};
        default: return {1, 1, 1};
    }
}

IndexedMesh indexed(const MeshData& mesh) {
    IndexedMesh out;
    std::map<std::array<float, 6>, std::uint16_t> seen;
    for (int v = 0; v < mesh.vertexCount(); ++v) {
        std::array<float, 6> corner;
        std::copy_n(mesh.vertices.begin() + v * 6, 6, corner.begin());
        const auto [at, added] = seen.try_emplace(corner, static_cast<std::uint16_t>(seen.size()));
        if (added) out.vertices.insert(out.vertices.end(), corner.begin(), corner.end());
        out.indices.push_back(at->second);
    }
    return out;
}

Primitive meshAtDistance(Primitive mesh, const glm::mat4& model, float distance, float pixelsPerRadian) {
    if (mesh != Primitive::Sphere) return mesh;
    const float across = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    return across * pixelsPerRadian < kFarSpherePixels * distance ? Primitive::FarSphere : mesh;
}

Primitive primitiveFromName(std::string_view n) {
    if (n == "box") return Primitive::Box;
    if (n == "sphere") return Primitive::Sphere;
    if (n == "capsule") return Primitive::Capsule;
    if (n == "cylinder") return Primitive::Cylinder;
    if (n == "plane") return Primitive::Plane;
    return Primitive::Count;
}

}  // namespace sf
