#include "render/models.h"

#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

namespace sf {

namespace {

enum class Limb { None, LeftLeg, RightLeg, LeftArm, RightArm, Held };
enum class Paint { Body, Dark, Light, Fixed, Glow };

struct Part {
    Primitive mesh;
    Vec3 centre, size;   // metres
    Paint paint;
    Color fixed{1, 1, 1, 1};
    Limb limb = Limb::None;
    Vec3 joint{0};       // where a limb turns
    Vec3 tilt{0};        // resting rotation in degrees (about the joint for limbs)
};

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

const Color kSteel{0.25f, 0.26f, 0.28f, 1}, kSkin{0.45f, 0.62f, 0.38f, 1}, kFlesh{0.85f, 0.68f, 0.55f, 1};
const Color kRed{1, 0.15f, 0.1f, 1}, kGreen{0.5f, 1, 0.2f, 1}, kWood{0.55f, 0.38f, 0.2f, 1};

std::vector<Part> robot() {
    return {
        {Primitive::Box, {-0.18f, 0.45f, 0}, {0.2f, 0.9f, 0.25f}, Paint::Dark, {}, Limb::LeftLeg, {-0.18f, 0.9f, 0}},
        {Primitive::Box, {0.18f, 0.45f, 0}, {0.2f, 0.9f, 0.25f}, Paint::Dark, {}, Limb::RightLeg, {0.18f, 0.9f, 0}},
        {Primitive::Box, {0, 1.2f, 0}, {0.62f, 0.62f, 0.38f}, Paint::Body},
        {Primitive::Box, {0, 1.2f, 0.2f}, {0.3f, 0.2f, 0.04f}, Paint::Light},
        {Primitive::Box, {0, 1.68f, 0}, {0.34f, 0.3f, 0.32f}, Paint::Body},
        {Primitive::Box, {0, 1.7f, 0.165f}, {0.26f, 0.07f, 0.02f}, Paint::Glow, kRed},
        {Primitive::Box, {-0.41f, 1.15f, 0}, {0.16f, 0.7f, 0.18f}, Paint::Dark, {}, Limb::LeftArm, {-0.41f, 1.45f, 0}},
        {Primitive::Box, {0.41f, 1.15f, 0}, {0.16f, 0.7f, 0.18f}, Paint::Dark, {}, Limb::RightArm, {0.41f, 1.45f, 0}, {-70, 0, 0}},
        {Primitive::Box, {0.41f, 0.85f, 0.25f}, {0.1f, 0.14f, 0.55f}, Paint::Fixed, kSteel, Limb::Held, {0.41f, 1.45f, 0}, {-70, 0, 0}},
    };
}

std::vector<Part> zombie() {
    const Color shirt{0.35f, 0.3f, 0.25f, 1};
    return {
        {Primitive::Box, {-0.14f, 0.43f, 0}, {0.2f, 0.86f, 0.22f}, Paint::Dark, {}, Limb::LeftLeg, {-0.14f, 0.86f, 0}},
        {Primitive::Box, {0.14f, 0.43f, 0}, {0.2f, 0.86f, 0.22f}, Paint::Dark, {}, Limb::RightLeg, {0.14f, 0.86f, 0}},
        {Primitive::Box, {0, 1.17f, 0.04f}, {0.5f, 0.62f, 0.28f}, Paint::Body, {}, Limb::None, {}, {12, 0, 0}},
        {Primitive::Sphere, {0, 1.62f, 0.12f}, {0.3f, 0.32f, 0.3f}, Paint::Fixed, kSkin},
        {Primitive::Box, {-0.08f, 1.66f, 0.26f}, {0.06f, 0.04f, 0.02f}, Paint::Glow, kGreen},
        {Primitive::Box, {0.08f, 1.66f, 0.26f}, {0.06f, 0.04f, 0.02f}, Paint::Glow, kGreen},
        {Primitive::Box, {-0.32f, 1.15f, 0.05f}, {0.13f, 0.65f, 0.14f}, Paint::Fixed, kSkin, Limb::LeftArm, {-0.32f, 1.42f, 0.05f}, {-80, 0, 0}},
        {Primitive::Box, {0.32f, 1.15f, 0.05f}, {0.13f, 0.65f, 0.14f}, Paint::Fixed, kSkin, Limb::RightArm, {0.32f, 1.42f, 0.05f}, {-85, 0, 0}},
        {Primitive::Box, {0, 1.0f, 0.19f}, {0.5f, 0.2f, 0.02f}, Paint::Fixed, shirt},
    };
}

std::vector<Part> soldier() {
    return {
        {Primitive::Box, {-0.13f, 0.45f, 0}, {0.2f, 0.9f, 0.22f}, Paint::Dark, {}, Limb::LeftLeg, {-0.13f, 0.9f, 0}},
        {Primitive::Box, {0.13f, 0.45f, 0}, {0.2f, 0.9f, 0.22f}, Paint::Dark, {}, Limb::RightLeg, {0.13f, 0.9f, 0}},
        {Primitive::Box, {0, 1.2f, 0}, {0.48f, 0.6f, 0.26f}, Paint::Body},
        {Primitive::Box, {0, 1.22f, 0.14f}, {0.4f, 0.36f, 0.06f}, Paint::Dark},
        {Primitive::Sphere, {0, 1.65f, 0}, {0.26f, 0.28f, 0.26f}, Paint::Fixed, kFlesh},
        {Primitive::Sphere, {0, 1.73f, 0}, {0.3f, 0.16f, 0.32f}, Paint::Dark},
        {Primitive::Box, {-0.31f, 1.17f, 0}, {0.13f, 0.62f, 0.14f}, Paint::Body, {}, Limb::LeftArm, {-0.31f, 1.45f, 0}, {-60, 20, 0}},
        {Primitive::Box, {0.31f, 1.17f, 0}, {0.13f, 0.62f, 0.14f}, Paint::Body, {}, Limb::RightArm, {0.31f, 1.45f, 0}, {-75, 0, 0}},
        {Primitive::Box, {0.2f, 1.25f, 0.45f}, {0.07f, 0.1f, 0.7f}, Paint::Fixed, kSteel, Limb::Held, {0.31f, 1.45f, 0}},
    };
}

// One gun's silhouette: what sets the ten apart at a glance, in the hand and on the panel.
struct GunLook {
    float body = 0.42f;    // receiver length, metres
    float barrel = 0.28f;  // barrel length beyond the receiver
    float bore = 0.035f;   // barrel thickness
    int barrels = 1;       // more than one: a ring of them (the rotary gun)
    float stock = 0;       // length behind the grip; 0: none
    float magazine = 0;    // a box magazine's drop below the receiver; 0: none
    bool drum = false;     // a drum under the receiver
    bool cylinder = false; // a revolver's cylinder
    bool scope = false;
    bool pump = false;     // a fore-end under the barrel
    bool wood = false;     // wooden stock and grip
};

std::vector<Part> gunOf(const GunLook& g) {
    const Paint furniture = g.wood ? Paint::Fixed : Paint::Dark;
    const float front = g.body - 0.09f;  // where the receiver ends and the barrel starts
    std::vector<Part> p = {
        {Primitive::Box, {0, 0.06f, front - g.body / 2}, {0.07f, 0.1f, g.body}, Paint::Body, {}, Limb::Held},
        {Primitive::Box, {0, -0.05f, 0}, {0.05f, 0.14f, 0.07f}, furniture, kWood, Limb::Held, {}, {-15, 0, 0}},
        {Primitive::Box, {0, 0.13f, front - 0.04f}, {0.02f, 0.035f, 0.03f}, Paint::Fixed, kSteel, Limb::Held},
    };
    for (int i = 0; i < g.barrels; ++i) {
        const float a = 6.2832f * static_cast<float>(i) / static_cast<float>(g.barrels);
        const float r = g.barrels > 1 ? 0.035f : 0;
        p.push_back({Primitive::Cylinder, {r * std::cos(a), 0.07f + r * std::sin(a), front + g.barrel / 2},
                     {g.bore, g.barrel, g.bore}, Paint::Fixed, kSteel, Limb::Held, {}, {90, 0, 0}});
    }
    if (g.stock > 0)
        p.push_back({Primitive::Box, {0, 0.03f, -0.09f - g.stock / 2}, {0.055f, 0.11f, g.stock}, furniture, kWood,
                     Limb::Held, {}, {-6, 0, 0}});
    if (g.magazine > 0)
        p.push_back({Primitive::Box, {0, 0.02f - g.magazine / 2, 0.14f}, {0.04f, g.magazine, 0.06f}, Paint::Dark, {},
                     Limb::Held, {}, {10, 0, 0}});
    if (g.drum)
        p.push_back({Primitive::Cylinder, {0, -0.05f, front - g.body * 0.4f}, {0.16f, 0.07f, 0.16f}, Paint::Dark, {},
                     Limb::Held, {}, {0, 0, 90}});
    if (g.cylinder)
        p.push_back({Primitive::Cylinder, {0, 0.07f, front - 0.05f}, {0.08f, 0.07f, 0.08f}, Paint::Fixed, kSteel,
                     Limb::Held, {}, {90, 0, 0}});
    if (g.scope)
        p.push_back({Primitive::Cylinder, {0, 0.16f, front - g.body / 2}, {0.05f, 0.22f, 0.05f}, Paint::Fixed,
                     {0.08f, 0.08f, 0.09f, 1}, Limb::Held, {}, {90, 0, 0}});
    if (g.pump)
        p.push_back({Primitive::Box, {0, 0.02f, front + g.barrel * 0.3f}, {0.055f, 0.045f, 0.16f}, Paint::Fixed, kWood,
                     Limb::Held});
    return p;
}

// The player's ten guns by model name, and the generic one fighters hold.
const std::vector<std::pair<std::string_view, GunLook>>& gunLooks() {
    static const std::vector<std::pair<std::string_view, GunLook>> looks = {
        {"gun", {.body = 0.42f, .barrel = 0.28f, .magazine = 0.14f}},
        {"pistol", {.body = 0.2f, .barrel = 0.03f, .bore = 0.03f}},
        {"revolver", {.body = 0.16f, .barrel = 0.18f, .bore = 0.03f, .cylinder = true, .wood = true}},
        {"smg", {.body = 0.28f, .barrel = 0.07f, .bore = 0.03f, .stock = 0.1f, .magazine = 0.22f}},
        {"rifle", {.body = 0.42f, .barrel = 0.28f, .stock = 0.22f, .magazine = 0.15f}},
        {"shotgun", {.body = 0.32f, .barrel = 0.44f, .bore = 0.05f, .stock = 0.24f, .pump = true, .wood = true}},
        {"carbine", {.body = 0.34f, .barrel = 0.16f, .stock = 0.16f, .magazine = 0.12f, .scope = true}},
        {"sniper", {.body = 0.46f, .barrel = 0.52f, .bore = 0.03f, .stock = 0.28f, .magazine = 0.07f, .scope = true}},
        {"lmg", {.body = 0.5f, .barrel = 0.36f, .bore = 0.05f, .stock = 0.22f, .drum = true}},
        {"battle_rifle", {.body = 0.46f, .barrel = 0.3f, .bore = 0.04f, .stock = 0.24f, .magazine = 0.17f, .wood = true}},
        {"minigun", {.body = 0.3f, .barrel = 0.55f, .bore = 0.025f, .barrels = 6, .drum = true}},
    };
    return looks;
}

std::vector<Part> medkit() {
    const Color white{0.92f, 0.92f, 0.9f, 1}, red{0.85f, 0.08f, 0.08f, 1};
    std::vector<Part> p = {
        {Primitive::Box, {0, 0.22f, 0}, {0.7f, 0.44f, 0.4f}, Paint::Fixed, white},
        {Primitive::Box, {0, 0.47f, 0}, {0.24f, 0.06f, 0.06f}, Paint::Dark},  // the handle
    };
    // A red cross on the lid and on both long sides.
    for (float side : {-1.0f, 1.0f}) {
        p.push_back({Primitive::Box, {0, 0.22f, side * 0.205f}, {0.3f, 0.09f, 0.01f}, Paint::Fixed, red});
        p.push_back({Primitive::Box, {0, 0.22f, side * 0.205f}, {0.09f, 0.3f, 0.01f}, Paint::Fixed, red});
    }
    p.push_back({Primitive::Box, {0, 0.445f, 0}, {0.3f, 0.01f, 0.09f}, Paint::Fixed, red});
    p.push_back({Primitive::Box, {0, 0.445f, 0}, {0.09f, 0.01f, 0.3f}, Paint::Fixed, red});
    return p;
}

std::vector<Part> grenade() {
    return {
        {Primitive::Sphere, {0, 0.2f, 0}, {0.3f, 0.36f, 0.3f}, Paint::Body},
        {Primitive::Cylinder, {0, 0.41f, 0}, {0.1f, 0.08f, 0.1f}, Paint::Fixed, kSteel},
        {Primitive::Box, {0.06f, 0.33f, 0}, {0.04f, 0.22f, 0.06f}, Paint::Fixed, kSteel, Limb::None, {}, {0, 0, -20}},
        {Primitive::Cylinder, {-0.07f, 0.44f, 0}, {0.08f, 0.01f, 0.08f}, Paint::Fixed, kSteel, Limb::None, {}, {0, 0, 90}},
    };
}

std::vector<Part> barrel() {
    return {
        {Primitive::Cylinder, {0, 0.45f, 0}, {0.6f, 0.9f, 0.6f}, Paint::Body},
        {Primitive::Cylinder, {0, 0.18f, 0}, {0.63f, 0.05f, 0.63f}, Paint::Dark},
        {Primitive::Cylinder, {0, 0.72f, 0}, {0.63f, 0.05f, 0.63f}, Paint::Dark},
    };
}

std::vector<Part> crate() {
    std::vector<Part> p = {{Primitive::Box, {0, 0.5f, 0}, {0.96f, 0.96f, 0.96f}, Paint::Body}};
    // Darker slats along the twelve edges.
    for (int a = 0; a < 3; ++a)
        for (int i = 0; i < 4; ++i) {
            Vec3 c{0}, s{0.1f};
            const float u = (i & 1) ? 0.45f : -0.45f, v = (i & 2) ? 0.45f : -0.45f;
            if (a == 0) c = {0, u, v}, s.x = 1.0f;
            if (a == 1) c = {u, 0, v}, s.y = 1.0f;
            if (a == 2) c = {u, v, 0}, s.z = 1.0f;
            c.y += 0.5f;
            p.push_back({Primitive::Box, c, s, Paint::Dark});
        }
    return p;
}

std::vector<Part> building() {
    std::vector<Part> p = {
        {Primitive::Box, {0, 3, 0}, {8, 6, 8}, Paint::Body},
        {Primitive::Box, {0, 6.15f, 0}, {8.4f, 0.3f, 8.4f}, Paint::Dark},
        {Primitive::Box, {0, 1.1f, 4.02f}, {1.4f, 2.2f, 0.06f}, Paint::Fixed, kWood},
    };
    for (int side = 0; side < 4; ++side)
        for (int w = -1; w <= 1; w += 2) {
            const float along = static_cast<float>(w) * 2.2f;
            const Vec3 size = side < 2 ? Vec3{1.2f, 1.2f, 0.06f} : Vec3{0.06f, 1.2f, 1.2f};
            const float out = side % 2 ? -4.02f : 4.02f;
            const Vec3 c = side < 2 ? Vec3{along, 4.2f, out} : Vec3{out, 4.2f, along};
            p.push_back({Primitive::Box, c, size, Paint::Glow, {0.9f, 0.8f, 0.45f, 0.35f}});
        }
    return p;
}

const std::vector<Part>* partsOf(std::string_view m) {
    static const std::vector<Part> r = robot(), z = zombie(), s = soldier(), b = barrel(), c = crate(),
                                   h = building(), k = medkit(), n = grenade();
    static const std::vector<std::pair<std::string_view, std::vector<Part>>> guns = [] {
        std::vector<std::pair<std::string_view, std::vector<Part>>> out;
        for (const auto& [name, look] : gunLooks()) out.emplace_back(name, gunOf(look));
        return out;
    }();
    if (m == "robot") return &r;
    if (m == "zombie") return &z;
    if (m == "soldier") return &s;
    if (m == "barrel") return &b;
    if (m == "crate") return &c;
    if (m == "building") return &h;
    if (m == "medkit") return &k;
    if (m == "grenade") return &n;
    for (const auto& [name, parts] : guns)
        if (name == m) return &parts;
    return nullptr;
}

glm::mat4 rotateDeg(glm::mat4 m, Vec3 deg) {
    m = glm::rotate(m, glm::radians(deg.y), Vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(deg.x), Vec3(1, 0, 0));
    return glm::rotate(m, glm::radians(deg.z), Vec3(0, 0, 1));
}

}  // namespace

bool isModel(std::string_view model) { return partsOf(model) != nullptr; }

bool isGunModel(std::string_view model) {
    for (const auto& [name, look] : gunLooks())
        if (name == model) return true;
    return false;
}

void poseModel(std::string_view model, const AnimPose& pose, Color body, Color emission, std::vector<PosedPart>& out) {
    const std::vector<Part>* parts = partsOf(model);
    if (!parts) return;
    const float swing = std::sin(pose.walkPhase) * pose.walkWeight;
    const bool gun = isGunModel(model);
    // Falling backwards about the heels; a gun only kicks.
    glm::mat4 root(1);
    if (pose.death > 0 && !gun) {
        root = glm::translate(root, Vec3(0, 0, -0.15f * pose.death));
        root = glm::rotate(root, glm::radians(-88.0f * pose.death), Vec3(1, 0, 0));
    }
    if (gun && pose.recoil > 0) {
        root = glm::translate(root, Vec3(0, 0, -0.06f * pose.recoil));
        root = glm::rotate(root, glm::radians(-8.0f * pose.recoil), Vec3(1, 0, 0));
    }
    for (const Part& p : *parts) {
        Vec3 limbDeg{0};
        switch (p.limb) {
            case Limb::LeftLeg: limbDeg.x = 32 * swing; break;
            case Limb::RightLeg: limbDeg.x = -32 * swing; break;
            case Limb::LeftArm: limbDeg.x = -22 * swing; break;
            case Limb::RightArm:
            case Limb::Held: limbDeg.x = (gun ? 0 : -18 * pose.recoil); break;
            case Limb::None: break;
        }
        glm::mat4 m = root;
        if (p.limb != Limb::None && !gun) {
            // Turn about the joint: rest tilt, then the animation.
            m = glm::translate(m, p.joint);
            m = rotateDeg(m, p.tilt * (1 - pose.death) + limbDeg);  // limp when dead
            m = glm::translate(m, p.centre - p.joint);
        } else {
            m = glm::translate(m, p.centre);
            m = rotateDeg(m, p.tilt);
        }
        m = glm::scale(m, p.size / glm::max(primitiveSize(p.mesh), Vec3(1e-6f)));
        PosedPart q;
        q.mesh = p.mesh;
        q.local = m;
        switch (p.paint) {
            case Paint::Body: q.color = body; break;
            case Paint::Dark: q.color = scaled(body, 0.55f); break;
            case Paint::Light: q.color = scaled(body, 1.35f); break;
            case Paint::Fixed: q.color = p.fixed; break;
            case Paint::Glow:
                q.color = p.fixed;
                q.emission = {p.fixed.r, p.fixed.g, p.fixed.b, p.fixed.a < 1 ? p.fixed.a : 1};
                q.color.a = 1;
                break;
        }
        if (p.paint != Paint::Glow) q.emission = emission;
        out.push_back(q);
    }
}

}  // namespace sf
