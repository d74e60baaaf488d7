#include "render/models.h"

#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

namespace sf {

namespace {

// A character's skeleton: each bone turns about its joint (model space at rest) and carries its
// children. Parts hang on a bone; props and guns hang on the root.
enum class Bone { Root, Hips, Spine, Head, ArmL, ForearmL, ArmR, ForearmR, ThighL, ShinL, ThighR, ShinR, Count };
constexpr int kBones = static_cast<int>(Bone::Count);
constexpr Bone kParent[kBones] = {Bone::Root, Bone::Root, Bone::Hips, Bone::Spine, Bone::Spine, Bone::ArmL,
                                  Bone::Spine, Bone::ArmR, Bone::Hips, Bone::ThighL, Bone::Hips, Bone::ThighR};
enum class Paint { Body, Dark, Light, Fixed, Glow };

struct Part {
    Primitive mesh;
    Vec3 centre, size;  // metres, model space at rest
    Paint paint;
    Color fixed{1, 1, 1, 1};
    Bone bone = Bone::Root;
    Vec3 tilt{0};  // the part's own rotation about its centre, degrees
};

// Where a character's joints are and how it stands: arms up to a gun, a zombie's reach.
struct Rig {
    Vec3 joint[kBones]{};
    Vec3 rest[kBones]{};  // degrees about the joint
    bool shambles = false;  // a zombie's sway and lurch
};

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

const Color kSteel{0.25f, 0.26f, 0.28f, 1}, kSkin{0.45f, 0.62f, 0.38f, 1}, kFlesh{0.85f, 0.68f, 0.55f, 1};
const Color kRed{1, 0.15f, 0.1f, 1}, kGreen{0.5f, 1, 0.2f, 1}, kWood{0.55f, 0.38f, 0.2f, 1};

// Joints of a figure `hip` high with shoulders `shoulder` high, `width` apart at the shoulders.
Rig figure(float hip, float shoulder, float width, float stance) {
    Rig r;
    auto at = [&](Bone b, Vec3 p) { r.joint[static_cast<int>(b)] = p; };
    at(Bone::Hips, {0, hip, 0});
    at(Bone::Spine, {0, hip + 0.05f, 0});
    at(Bone::Head, {0, shoulder + 0.08f, 0});
    at(Bone::ArmL, {-width / 2, shoulder, 0});
    at(Bone::ForearmL, {-width / 2, shoulder - 0.3f, 0});
    at(Bone::ArmR, {width / 2, shoulder, 0});
    at(Bone::ForearmR, {width / 2, shoulder - 0.3f, 0});
    at(Bone::ThighL, {-stance, hip, 0});
    at(Bone::ShinL, {-stance, hip * 0.5f, 0});
    at(Bone::ThighR, {stance, hip, 0});
    at(Bone::ShinR, {stance, hip * 0.5f, 0});
    return r;
}

void setRest(Rig& r, Bone b, Vec3 deg) { r.rest[static_cast<int>(b)] = deg; }

// Two boxes for a limb from its joint down: upper and lower, the lower a little thinner.
void limb(std::vector<Part>& p, Vec3 joint, float upper, float lower, Vec3 thick, Paint paint, Bone a, Bone b,
          Color fixed = {1, 1, 1, 1}) {
    p.push_back({Primitive::Box, joint - Vec3(0, upper / 2, 0), {thick.x, upper, thick.z}, paint, fixed, a});
    p.push_back({Primitive::Box, joint - Vec3(0, upper + lower / 2, 0), thick * Vec3(0.85f, lower, 0.85f), paint,
                 fixed, b});
}

struct Character {
    Rig rig;
    std::vector<Part> parts;
};

Character robot() {
    Character c{figure(0.9f, 1.45f, 0.82f, 0.18f), {}};
    setRest(c.rig, Bone::ArmR, {-62, 0, 0});
    setRest(c.rig, Bone::ForearmR, {-25, 0, 0});
    setRest(c.rig, Bone::ArmL, {-40, 25, 0});
    setRest(c.rig, Bone::ForearmL, {-45, 0, 0});
    auto& p = c.parts;
    limb(p, {-0.18f, 0.9f, 0}, 0.45f, 0.45f, {0.2f, 1, 0.25f}, Paint::Dark, Bone::ThighL, Bone::ShinL);
    limb(p, {0.18f, 0.9f, 0}, 0.45f, 0.45f, {0.2f, 1, 0.25f}, Paint::Dark, Bone::ThighR, Bone::ShinR);
    p.push_back({Primitive::Box, {-0.18f, 0.04f, 0.06f}, {0.2f, 0.08f, 0.34f}, Paint::Dark, {}, Bone::ShinL});
    p.push_back({Primitive::Box, {0.18f, 0.04f, 0.06f}, {0.2f, 0.08f, 0.34f}, Paint::Dark, {}, Bone::ShinR});
    p.push_back({Primitive::Box, {0, 0.95f, 0}, {0.5f, 0.14f, 0.3f}, Paint::Dark, {}, Bone::Hips});
    p.push_back({Primitive::Box, {0, 1.2f, 0}, {0.62f, 0.5f, 0.38f}, Paint::Body, {}, Bone::Spine});
    p.push_back({Primitive::Box, {0, 1.2f, 0.2f}, {0.3f, 0.2f, 0.04f}, Paint::Light, {}, Bone::Spine});
    p.push_back({Primitive::Box, {0, 1.68f, 0}, {0.34f, 0.3f, 0.32f}, Paint::Body, {}, Bone::Head});
    p.push_back({Primitive::Box, {0, 1.7f, 0.165f}, {0.26f, 0.07f, 0.02f}, Paint::Glow, kRed, Bone::Head});
    p.push_back({Primitive::Box, {0.12f, 1.88f, -0.06f}, {0.03f, 0.14f, 0.03f}, Paint::Fixed, kSteel, Bone::Head});
    for (float side : {-1.0f, 1.0f})  // shoulder plates
        p.push_back({Primitive::Box, {side * 0.41f, 1.47f, 0}, {0.2f, 0.1f, 0.24f}, Paint::Light, {},
                     side < 0 ? Bone::ArmL : Bone::ArmR});
    limb(p, {-0.41f, 1.45f, 0}, 0.32f, 0.34f, {0.16f, 1, 0.18f}, Paint::Dark, Bone::ArmL, Bone::ForearmL);
    limb(p, {0.41f, 1.45f, 0}, 0.32f, 0.34f, {0.16f, 1, 0.18f}, Paint::Dark, Bone::ArmR, Bone::ForearmR);
    // The gun in the right hand, along the forearm's rest direction so it points ahead.
    p.push_back({Primitive::Box, {0.41f, 0.8f, 0.06f}, {0.1f, 0.14f, 0.55f}, Paint::Fixed, kSteel, Bone::ForearmR,
                 {90, 0, 0}});
    return c;
}

Character zombie() {
    const Color shirt{0.35f, 0.3f, 0.25f, 1};
    Character c{figure(0.86f, 1.42f, 0.64f, 0.14f), {}};
    c.rig.shambles = true;
    setRest(c.rig, Bone::Spine, {14, 0, 0});
    setRest(c.rig, Bone::Head, {10, 0, 12});
    setRest(c.rig, Bone::ArmL, {-85, 8, 0});
    setRest(c.rig, Bone::ArmR, {-70, -6, 0});
    setRest(c.rig, Bone::ForearmR, {-20, 0, 0});
    auto& p = c.parts;
    limb(p, {-0.14f, 0.86f, 0}, 0.43f, 0.43f, {0.2f, 1, 0.22f}, Paint::Dark, Bone::ThighL, Bone::ShinL);
    limb(p, {0.14f, 0.86f, 0}, 0.43f, 0.43f, {0.2f, 1, 0.22f}, Paint::Dark, Bone::ThighR, Bone::ShinR);
    p.push_back({Primitive::Box, {0, 1.17f, 0.0f}, {0.5f, 0.6f, 0.28f}, Paint::Body, {}, Bone::Spine});
    p.push_back({Primitive::Box, {0, 1.0f, 0.15f}, {0.5f, 0.2f, 0.02f}, Paint::Fixed, shirt, Bone::Spine});
    p.push_back({Primitive::Sphere, {0, 1.62f, 0.04f}, {0.3f, 0.32f, 0.3f}, Paint::Fixed, kSkin, Bone::Head});
    p.push_back({Primitive::Box, {-0.08f, 1.66f, 0.18f}, {0.06f, 0.04f, 0.02f}, Paint::Glow, kGreen, Bone::Head});
    p.push_back({Primitive::Box, {0.08f, 1.66f, 0.18f}, {0.06f, 0.04f, 0.02f}, Paint::Glow, kGreen, Bone::Head});
    p.push_back({Primitive::Box, {0, 1.54f, 0.15f}, {0.12f, 0.04f, 0.04f}, Paint::Fixed, {0.2f, 0.05f, 0.05f, 1},
                 Bone::Head});
    limb(p, {-0.32f, 1.42f, 0}, 0.3f, 0.35f, {0.13f, 1, 0.14f}, Paint::Fixed, Bone::ArmL, Bone::ForearmL, kSkin);
    limb(p, {0.32f, 1.42f, 0}, 0.3f, 0.35f, {0.13f, 1, 0.14f}, Paint::Fixed, Bone::ArmR, Bone::ForearmR, kSkin);
    return c;
}

Character soldier() {
    Character c{figure(0.9f, 1.45f, 0.62f, 0.13f), {}};
    setRest(c.rig, Bone::ArmR, {-55, 0, 0});
    setRest(c.rig, Bone::ForearmR, {-35, 0, 0});
    setRest(c.rig, Bone::ArmL, {-50, 30, 0});
    setRest(c.rig, Bone::ForearmL, {-40, 0, 0});
    auto& p = c.parts;
    limb(p, {-0.13f, 0.9f, 0}, 0.45f, 0.45f, {0.2f, 1, 0.22f}, Paint::Dark, Bone::ThighL, Bone::ShinL);
    limb(p, {0.13f, 0.9f, 0}, 0.45f, 0.45f, {0.2f, 1, 0.22f}, Paint::Dark, Bone::ThighR, Bone::ShinR);
    for (float side : {-1.0f, 1.0f})  // boots
        p.push_back({Primitive::Box, {side * 0.13f, 0.05f, 0.05f}, {0.18f, 0.1f, 0.3f}, Paint::Fixed,
                     {0.12f, 0.1f, 0.08f, 1}, side < 0 ? Bone::ShinL : Bone::ShinR});
    p.push_back({Primitive::Box, {0, 1.2f, 0}, {0.48f, 0.6f, 0.26f}, Paint::Body, {}, Bone::Spine});
    p.push_back({Primitive::Box, {0, 1.22f, 0.14f}, {0.4f, 0.36f, 0.06f}, Paint::Dark, {}, Bone::Spine});
    p.push_back({Primitive::Sphere, {0, 1.65f, 0}, {0.26f, 0.28f, 0.26f}, Paint::Fixed, kFlesh, Bone::Head});
    p.push_back({Primitive::Sphere, {0, 1.73f, 0}, {0.3f, 0.16f, 0.32f}, Paint::Dark, {}, Bone::Head});
    limb(p, {-0.31f, 1.45f, 0}, 0.3f, 0.32f, {0.13f, 1, 0.14f}, Paint::Body, Bone::ArmL, Bone::ForearmL);
    limb(p, {0.31f, 1.45f, 0}, 0.3f, 0.32f, {0.13f, 1, 0.14f}, Paint::Body, Bone::ArmR, Bone::ForearmR);
    p.push_back({Primitive::Box, {0.31f, 0.86f, 0.15f}, {0.07f, 0.1f, 0.7f}, Paint::Fixed, kSteel, Bone::ForearmR,
                 {90, 0, 0}});
    return c;
}

// The player's gloved hands, in a gun's model space (held at the grip, pointing +z; the gun is
// drawn at 0.4 of its size, so these are 2.5 times a real hand). The right hand wraps the grip, the
// left one supports the gun ahead of it; forearms run back and down out of view.
std::vector<Part> handRight() {
    const Color glove{0.42f, 0.3f, 0.18f, 1}, sleeve{0.3f, 0.34f, 0.22f, 1};
    return {
        {Primitive::Box, {0.0f, -0.06f, 0.0f}, {0.12f, 0.2f, 0.15f}, Paint::Fixed, glove, Bone::Root, {-15, 0, 0}},
        {Primitive::Box, {0.0f, 0.02f, 0.07f}, {0.05f, 0.05f, 0.1f}, Paint::Fixed, glove, Bone::Root},  // trigger finger
        {Primitive::Box, {0.03f, -0.14f, -0.3f}, {0.15f, 0.15f, 0.55f}, Paint::Fixed, sleeve, Bone::Root, {22, -8, 0}},
    };
}

std::vector<Part> handLeft() {
    const Color glove{0.42f, 0.3f, 0.18f, 1}, sleeve{0.3f, 0.34f, 0.22f, 1};
    return {
        {Primitive::Box, {0.0f, -0.02f, 0.0f}, {0.15f, 0.1f, 0.17f}, Paint::Fixed, glove, Bone::Root},
        {Primitive::Box, {-0.06f, 0.04f, 0.0f}, {0.04f, 0.08f, 0.14f}, Paint::Fixed, glove, Bone::Root},  // thumb
        {Primitive::Box, {-0.12f, -0.14f, -0.3f}, {0.15f, 0.15f, 0.6f}, Paint::Fixed, sleeve, Bone::Root, {25, 25, 0}},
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
        {Primitive::Box, {0, 0.06f, front - g.body / 2}, {0.07f, 0.1f, g.body}, Paint::Body},
        {Primitive::Box, {0, -0.05f, 0}, {0.05f, 0.14f, 0.07f}, furniture, kWood, Bone::Root, {-15, 0, 0}},
        {Primitive::Box, {0, 0.13f, front - 0.04f}, {0.02f, 0.035f, 0.03f}, Paint::Fixed, kSteel},
    };
    for (int i = 0; i < g.barrels; ++i) {
        const float a = 6.2832f * static_cast<float>(i) / static_cast<float>(g.barrels);
        const float r = g.barrels > 1 ? 0.035f : 0;
        p.push_back({Primitive::Cylinder, {r * std::cos(a), 0.07f + r * std::sin(a), front + g.barrel / 2},
                     {g.bore, g.barrel, g.bore}, Paint::Fixed, kSteel, Bone::Root, {90, 0, 0}});
    }
    if (g.stock > 0)
        p.push_back({Primitive::Box, {0, 0.03f, -0.09f - g.stock / 2}, {0.055f, 0.11f, g.stock}, furniture, kWood,
                     Bone::Root, {-6, 0, 0}});
    if (g.magazine > 0)
        p.push_back({Primitive::Box, {0, 0.02f - g.magazine / 2, 0.14f}, {0.04f, g.magazine, 0.06f}, Paint::Dark, {},
                     Bone::Root, {10, 0, 0}});
    if (g.drum)
        p.push_back({Primitive::Cylinder, {0, -0.05f, front - g.body * 0.4f}, {0.16f, 0.07f, 0.16f}, Paint::Dark, {},
                     Bone::Root, {0, 0, 90}});
    if (g.cylinder)
        p.push_back({Primitive::Cylinder, {0, 0.07f, front - 0.05f}, {0.08f, 0.07f, 0.08f}, Paint::Fixed, kSteel,
                     Bone::Root, {90, 0, 0}});
    if (g.scope)
        p.push_back({Primitive::Cylinder, {0, 0.16f, front - g.body / 2}, {0.05f, 0.22f, 0.05f}, Paint::Fixed,
                     {0.08f, 0.08f, 0.09f, 1}, Bone::Root, {90, 0, 0}});
    if (g.pump)
        p.push_back({Primitive::Box, {0, 0.02f, front + g.barrel * 0.3f}, {0.055f, 0.045f, 0.16f}, Paint::Fixed, kWood});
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
        {Primitive::Box, {0.06f, 0.33f, 0}, {0.04f, 0.22f, 0.06f}, Paint::Fixed, kSteel, Bone::Root, {0, 0, -20}},
        {Primitive::Cylinder, {-0.07f, 0.44f, 0}, {0.08f, 0.01f, 0.08f}, Paint::Fixed, kSteel, Bone::Root, {0, 0, 90}},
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

struct Model {
    std::vector<Part> parts;
    const Rig* rig = nullptr;  // characters only
    bool held = false;         // a gun or a hand: kicks and reloads, never falls
};

const Model* modelOf(std::string_view m) {
    static const Character r = robot(), z = zombie(), s = soldier();
    static const std::vector<std::pair<std::string_view, Model>> models = [] {
        std::vector<std::pair<std::string_view, Model>> out = {
            {"robot", {r.parts, &r.rig}},      {"zombie", {z.parts, &z.rig}},  {"soldier", {s.parts, &s.rig}},
            {"barrel", {barrel()}},            {"crate", {crate()}},           {"building", {building()}},
            {"medkit", {medkit()}},            {"grenade", {grenade()}},       {"hand_right", {handRight(), nullptr, true}},
            {"hand_left", {handLeft(), nullptr, true}},
        };
        for (const auto& [name, look] : gunLooks()) out.push_back({name, {gunOf(look), nullptr, true}});
        return out;
    }();
    for (const auto& [name, model] : models)
        if (name == m) return &model;
    return nullptr;
}

glm::mat4 rotateDeg(glm::mat4 m, Vec3 deg) {
    m = glm::rotate(m, glm::radians(deg.y), Vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(deg.x), Vec3(1, 0, 0));
    return glm::rotate(m, glm::radians(deg.z), Vec3(0, 0, 1));
}

// Each bone's turn for the pose, degrees about its joint (x: forward is negative for arms and legs,
// so a leg at +x swings back). Walking swings legs and arms in opposition with the knees bending on
// the forward swing; a run strides further and leans in; a shot kicks the gun arm and the shoulders;
// a hit snaps the head and chest back; a death buckles the knees and throws the arms out.
void animateBones(const Rig& rig, const AnimPose& pose, Vec3 (&deg)[kBones], Vec3& hipShift) {
    auto at = [&](Bone b) -> Vec3& { return deg[static_cast<int>(b)]; };
    const float w = pose.walkWeight, stride = 1 + 0.5f * pose.run;
    const float swing = std::sin(pose.walkPhase) * w * stride, lift = std::cos(pose.walkPhase) * w * stride;
    const float alive = 1 - pose.death;
    for (int b = 0; b < kBones; ++b) deg[b] = rig.rest[b] * (1 - 0.7f * pose.death);  // limp when dead
    at(Bone::ThighL).x += 30 * swing;
    at(Bone::ThighR).x -= 30 * swing;
    at(Bone::ShinL).x += 50 * std::max(0.0f, -lift) + 8 * w;
    at(Bone::ShinR).x += 50 * std::max(0.0f, lift) + 8 * w;
    at(Bone::ArmL).x -= 24 * swing;
    at(Bone::ArmR).x += (rig.shambles ? 12 : 6) * swing;
    at(Bone::Spine).x += 10 * pose.run * w - 8 * pose.recoil - 18 * pose.hit;
    at(Bone::Spine).y += 6 * swing;
    at(Bone::Head).x -= 22 * pose.hit;
    at(Bone::ArmR).x -= 14 * pose.recoil;
    at(Bone::ForearmR).x -= 10 * pose.recoil;
    if (rig.shambles) {
        at(Bone::Spine).z += 7 * swing;
        at(Bone::Head).z -= 10 * swing;
        at(Bone::ArmL).x -= 40 * pose.recoil * alive;  // a swipe instead of a kick
    }
    // The knees give while going over backwards, arms flung wide.
    at(Bone::ThighL).x -= 25 * pose.death;
    at(Bone::ThighR).x -= 10 * pose.death;
    at(Bone::ShinL).x += 45 * pose.death;
    at(Bone::ShinR).x += 20 * pose.death;
    at(Bone::ArmL).z -= 70 * pose.death;
    at(Bone::ArmR).z += 60 * pose.death;
    at(Bone::Head).x -= 25 * pose.death;
    hipShift = Vec3(0, -0.04f * std::abs(lift) - 0.05f * pose.run * w, 0);
}

}  // namespace

bool isModel(std::string_view model) { return modelOf(model) != nullptr; }

bool isGunModel(std::string_view model) {
    for (const auto& [name, look] : gunLooks())
        if (name == model) return true;
    return false;
}

bool isHeldModel(std::string_view model) {
    const Model* m = modelOf(model);
    return m && m->held;
}

void poseModel(std::string_view model, const AnimPose& pose, Color body, Color emission, std::vector<PosedPart>& out) {
    const Model* found = modelOf(model);
    if (!found) return;
    // A character falls backwards about its heels; a held thing only kicks and, through a reload,
    // dips and rolls out towards the hand that changes the magazine and comes back.
    glm::mat4 root(1);
    if (pose.death > 0 && !found->held) {
        root = glm::translate(root, Vec3(0, 0, -0.15f * pose.death));
        root = glm::rotate(root, glm::radians(-86.0f * pose.death), Vec3(1, 0, 0));
    }
    if (found->held) {
        const float r = std::sin(pose.reload * 3.14159f);
        root = glm::translate(root, Vec3(-0.05f * r, -0.18f * r, -0.06f * pose.recoil));
        root = rotateDeg(root, {-8.0f * pose.recoil + 20 * r, 0, 35 * r});
    }
    glm::mat4 bones[kBones];
    bones[0] = root;
    if (found->rig) {
        Vec3 deg[kBones], hipShift{0};
        animateBones(*found->rig, pose, deg, hipShift);
        for (int b = 1; b < kBones; ++b) {
            const Vec3 j = found->rig->joint[b];
            glm::mat4 m = bones[static_cast<int>(kParent[b])];
            if (static_cast<Bone>(b) == Bone::Hips) m = glm::translate(m, hipShift);
            m = glm::translate(m, j);
            m = rotateDeg(m, deg[b]);
            bones[b] = glm::translate(m, -j);
        }
    }
    const bool leftHand = model == "hand_left";
    for (const Part& p : found->parts) {
        glm::mat4 m = found->rig ? bones[static_cast<int>(p.bone)] : root;
        // The left hand drops away to the magazine in the middle of a reload.
        if (leftHand && pose.reload > 0) m = glm::translate(m, Vec3(0.05f, -0.35f, -0.1f) * std::sin(pose.reload * 3.14159f));
        m = glm::translate(m, p.centre);
        m = rotateDeg(m, p.tilt);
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
