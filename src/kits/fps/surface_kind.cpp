#include "kits/fps/surface_kind.h"

#include "engine/game_object.h"
#include "render/mesh_renderer.h"

namespace sf {

namespace {

struct NamedKind {
    std::string_view name;
    SurfaceKind kind;
};

constexpr NamedKind kMaterials[] = {
    {"panels", SurfaceKind::Metal}, {"rust", SurfaceKind::Metal},
    {"bricks", SurfaceKind::Stone}, {"concrete", SurfaceKind::Stone}, {"sand", SurfaceKind::Stone},
    {"rock", SurfaceKind::Stone},   {"stone", SurfaceKind::Stone},
    {"wood", SurfaceKind::Wood},
};

// Models drawn without a texture (a burnt barrel, a plain crate).
constexpr NamedKind kShapes[] = {
    {"barrel", SurfaceKind::Metal}, {"gun", SurfaceKind::Metal}, {"robot", SurfaceKind::Metal},
    {"crate", SurfaceKind::Wood},   {"building", SurfaceKind::Stone},
};

template <size_t N>
const NamedKind* find(const NamedKind (&table)[N], std::string_view name) {
    for (const NamedKind& e : table)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace

SurfaceKind surfaceKindOf(std::string_view material, std::string_view shape) {
    if (const NamedKind* m = find(kMaterials, material)) return m->kind;
    if (const NamedKind* s = find(kShapes, shape)) return s->kind;
    return SurfaceKind::Metal;
}

SurfaceKind surfaceKindOf(const GameObject& struck) {
    // The parents first: the children of a struck object may be the bullet marks left on it.
    const MeshRenderer* look = struck.getComponentInParent<MeshRenderer>();
    if (!look) look = struck.getComponentInChildren<MeshRenderer>(true);
    return look ? surfaceKindOf(look->material, look->shape) : SurfaceKind::Metal;
}

}  // namespace sf
