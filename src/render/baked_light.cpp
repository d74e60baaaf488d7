#include "render/baked_light.h"

#include <algorithm>
#include <cmath>

#include "render/light.h"
#include "render/mesh_renderer.h"
#include "render/meshes.h"

namespace sf {

void BakedLight::bind(Binder<BakedLight>& b) {
    b.field("map", &BakedLight::map);
    b.field("areaMin", &BakedLight::areaMin);
    b.field("areaMax", &BakedLight::areaMax);
}

const BakedLight* BakedLight::current() {
    for (Component* c : registry().of<BakedLight>().live)
        if (c->isActiveAndEnabled()) return static_cast<const BakedLight*>(c);
    return nullptr;
}

namespace {

constexpr float kSunReach = 80, kSkyReach = 4;  // metres a ray looks for an occluder
constexpr int kSunRays = 4, kSkyRays = 12;

// A static occluder: its world-to-local matrix and the local box it fills.
struct Occluder {
    glm::mat4 toLocal;
    Vec3 lo, hi;
    float minX, minZ, maxX, maxZ, top;  // world footprint and height, for the grid
};

// Local bounds of what a renderer draws: primitives are centred, models stand on their origin.
void localBounds(const MeshRenderer& r, Vec3& lo, Vec3& hi) {
    const Primitive p = primitiveFromName(r.shape);
    if (p == Primitive::Count) {
        lo = {-0.5f, 0, -0.5f}, hi = {0.5f, 1, 0.5f};
        return;
    }
    hi = primitiveSize(p) * 0.5f;
    lo = -hi;
}

// Distance along the ray to the box, or a negative number when it misses within `reach`.
float hit(const Occluder& o, Vec3 from, Vec3 dir, float reach) {
    const Vec3 p = Vec3(o.toLocal * Vec4(from, 1)), d = Vec3(o.toLocal * Vec4(dir, 0));
    float t0 = 0, t1 = reach;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-8f) {
            if (p[a] < o.lo[a] || p[a] > o.hi[a]) return -1;
            continue;
        }
        float n = (o.lo[a] - p[a]) / d[a], f = (o.hi[a] - p[a]) / d[a];
        if (n > f) std::swap(n, f);
        t0 = std::max(t0, n), t1 = std::min(t1, f);
        if (t0 > t1) return -1;
    }
    return t0;
}

// Occluders by cells of the ground, each cell listing what a ray from inside it can reach.
class OccluderGrid {
public:
    OccluderGrid(std::vector<Occluder> all, Vec4 area, float reach) : all_(std::move(all)), area_(area) {
        nx_ = std::max(1, static_cast<int>(std::ceil((area.z - area.x) / kCell)));
        nz_ = std::max(1, static_cast<int>(std::ceil((area.w - area.y) / kCell)));
        cells_.resize(static_cast<size_t>(nx_) * nz_);
        for (size_t i = 0; i < all_.size(); ++i) {
            const Occluder& o = all_[i];
            const int x0 = cell(o.minX - reach, area.x, nx_), x1 = cell(o.maxX + reach, area.x, nx_);
            const int z0 = cell(o.minZ - reach, area.y, nz_), z1 = cell(o.maxZ + reach, area.y, nz_);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) cells_[static_cast<size_t>(z) * nx_ + x].push_back(static_cast<int>(i));
        }
    }
    // Nearest hit of the ray among what the cell of `from` lists; negative: none.
    float cast(Vec3 from, Vec3 dir, float reach) const {
        float best = -1;
        for (int i : at(from)) {
            const float t = hit(all_[i], from, dir, reach);
            if (t >= 0 && (best < 0 || t < best)) best = t;
        }
        return best;
    }
    // Height of the highest surface at (x, z): the ground or the top of what stands there.
    float surface(float x, float z) const {
        float top = 0;
        for (int i : at({x, 0, z})) {
            const Occluder& o = all_[i];
            const float t = hit(o, {x, o.top + 1, z}, {0, -1, 0}, o.top + 1);
            if (t >= 0) top = std::max(top, o.top + 1 - t);
        }
        return top;
    }

private:
    static constexpr float kCell = 4;
    static int cell(float v, float origin, int n) { return std::clamp(static_cast<int>((v - origin) / kCell), 0, n - 1); }
    const std::vector<int>& at(Vec3 p) const {
        return cells_[static_cast<size_t>(cell(p.z, area_.y, nz_)) * nx_ + cell(p.x, area_.x, nx_)];
    }
    std::vector<Occluder> all_;
    Vec4 area_;
    int nx_ = 1, nz_ = 1;
    std::vector<std::vector<int>> cells_;
};

std::vector<Occluder> occluders(const BakedLight& baked, float& tallest) {
    std::vector<MeshRenderer*> renderers;
    baked.gameObject().getComponentsInChildren<MeshRenderer>(renderers);
    std::vector<Occluder> out;
    tallest = 0;
    for (MeshRenderer* r : renderers) {
        if (!r->enabled() || r->shape == "plane")
            continue;
        Occluder o;
        localBounds(*r, o.lo, o.hi);
        const glm::mat4 world = r->transform().localToWorld();
        o.toLocal = glm::inverse(world);
        o.minX = o.minZ = 1e9f, o.maxX = o.maxZ = o.top = -1e9f;
        for (int k = 0; k < 8; ++k) {
            const Vec3 c{k & 1 ? o.hi.x : o.lo.x, k & 2 ? o.hi.y : o.lo.y, k & 4 ? o.hi.z : o.lo.z};
            const Vec3 w = Vec3(world * Vec4(c, 1));
            o.minX = std::min(o.minX, w.x), o.maxX = std::max(o.maxX, w.x);
            o.minZ = std::min(o.minZ, w.z), o.maxZ = std::max(o.maxZ, w.z);
            o.top = std::max(o.top, w.y);
        }
        tallest = std::max(tallest, o.top);
        out.push_back(o);
    }
    return out;
}

// The direction towards the brightest sun, or none (straight up, and nothing casts).
Vec3 towardsSun() {
    Vec3 best{0, 1, 0};
    float brightest = -1;
    for (Component* c : registry().of<Light>().live) {
        const auto* l = static_cast<const Light*>(c);
        if (l->isActiveAndEnabled() && l->isDirectional() && l->intensity > brightest) {
            brightest = l->intensity;
            best = -glm::normalize(l->transform().forward());
        }
    }
    return best;
}

// Fixed, evenly spread directions over the upper hemisphere, denser towards the top (cosine weighted).
std::vector<Vec3> skyDirections() {
    std::vector<Vec3> dirs;
    for (int i = 0; i < kSkyRays; ++i) {
        const float u = (static_cast<float>(i) + 0.5f) / kSkyRays, a = 2.39996323f * static_cast<float>(i);
        const float r = std::sqrt(u);
        dirs.push_back({r * std::cos(a), std::sqrt(1 - u), r * std::sin(a)});
    }
    return dirs;
}

}  // namespace

LightMap bakeLightMap(const BakedLight& baked) {
    const Vec4 a{baked.areaMin, baked.areaMax};
    LightMap map;
    map.width = std::max(1, static_cast<int>(std::lround((a.z - a.x) / kLightMapTexel)));
    map.height = std::max(1, static_cast<int>(std::lround((a.w - a.y) / kLightMapTexel)));
    map.rgba.assign(static_cast<size_t>(map.width) * map.height * 4, 255);

    float tallest = 0;
    const Vec3 sun = towardsSun();
    std::vector<Occluder> all = occluders(baked, tallest);
    // A sun ray is past every occluder once it has risen above the tallest one.
    const float sunReachXZ = sun.y > 0.05f ? tallest * std::sqrt(std::max(0.0f, 1 - sun.y * sun.y)) / sun.y : kSunReach;
    const OccluderGrid grid(std::move(all), a, std::max(kSkyReach, std::min(sunReachXZ, kSunReach)));
    // The sun's disc: rays a little apart soften the edges of shadows.
    const Vec3 side = glm::normalize(glm::cross(sun, std::abs(sun.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0)));
    const Vec3 up = glm::cross(side, sun);
    const std::vector<Vec3> sky = skyDirections();

    for (int j = 0; j < map.height; ++j)
        for (int i = 0; i < map.width; ++i) {
            const float x = a.x + (static_cast<float>(i) + 0.5f) * (a.z - a.x) / static_cast<float>(map.width);
            const float z = a.y + (static_cast<float>(j) + 0.5f) * (a.w - a.y) / static_cast<float>(map.height);
            const Vec3 p{x, grid.surface(x, z) + 0.02f, z};
            int lit = 0;
            for (int k = 0; k < kSunRays; ++k) {
                const float s = k & 1 ? 0.02f : -0.02f, t = k & 2 ? 0.02f : -0.02f;
                if (sun.y > 0 && grid.cast(p, glm::normalize(sun + side * s + up * t), kSunReach) < 0) ++lit;
            }
            float open = 0;
            for (const Vec3& d : sky) {
                const float h = grid.cast(p, d, kSkyReach);
                open += h < 0 ? 1 : h / kSkyReach;  // near walls darken more than far ones
            }
            uint8_t* px = &map.rgba[(static_cast<size_t>(j) * map.width + i) * 4];
            px[0] = static_cast<uint8_t>(std::lround(255.0f * static_cast<float>(lit) / kSunRays));
            px[1] = static_cast<uint8_t>(std::lround(255.0f * (0.25f + 0.75f * open / kSkyRays)));
            px[2] = 255;
        }
    return map;
}

}  // namespace sf
