// The play scene's HUD and dialogs as the game ships them, on every screen shape from 4:3 desktops
// to 21:9 phones: nothing on another, nothing off screen, the top row at the top, and the gun in
// hand clear of every button.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "kits/fps/weapon_inventory.h"
#include "render/camera.h"

#include "render/mesh_renderer.h"
#include "render/models.h"
#include "render/screen.h"
#include "render/ui_layout.h"
#include "window_fixture.h"

namespace sf {
namespace {

using test::FixtureGame;

struct Box {
    Vec2 lo{1e9f}, hi{-1e9f};
    void add(Vec2 p) { lo = glm::min(lo, p), hi = glm::max(hi, p); }
    bool overlaps(const Box& o) const {
        // Touching edges are not an overlap.
        return lo.x < o.hi.x - 0.5f && o.lo.x < hi.x - 0.5f && lo.y < o.hi.y - 0.5f && o.lo.y < hi.y - 0.5f;
    }
    bool inside(Vec2 screen) const { return lo.x >= -0.5f && lo.y >= -0.5f && hi.x <= screen.x + 0.5f && hi.y <= screen.y + 0.5f; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.lo.x << "," << b.lo.y << ")-(" << b.hi.x << "," << b.hi.y << ")";
}

Box boxOf(const UiNode& n) {
    Box b;
    b.add(n.toPixels({0, 0}));
    b.add(n.toPixels(n.size));
    return b;
}

const Vec2 kScreens[] = {{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}, {2400, 1080},
                         {2520, 1080}, {2560, 1440}, {3840, 2160}};

std::string nameOf(Vec2 s) { return std::to_string(int(s.x)) + "x" + std::to_string(int(s.y)); }

// The shipped play scene with every HUD element that shows at some moment switched on.
struct ShippedHud : ::testing::Test {
    FixtureGame g{"GamePlay", true, {test::kSourceRoot / "content"}};
    // Layers drawn over the rest on purpose and taking no pointer: full-screen ones, and the hit
    // marker, which rings the crosshair.
    const std::vector<std::string> layers = {"DamageVignette", "DamageIndicator", "HealthEffect", "HitMarker"};

    void SetUp() override {
        ASSERT_TRUE(g.errors.empty()) << g.errors.front();
        for (const char* p : {"AvatarBox", "HeadshotImage", "CoinEffect", "HealthInfo", "Reloading", "HitMarker/Mark"})
            g.find(std::string("/Canvas/HUD/") + p)->setActive(true);
    }
    std::map<std::string, Box> boxes(const std::string& parent, Vec2 screen) {
        std::map<std::string, Box> out;
        GameObject* root = g.find(parent);
        for (const UiNode& n : layoutUi(g.engine().scene(), screen))
            if (n.object->parent() == root && std::find(layers.begin(), layers.end(), n.object->name()) == layers.end())
                out[n.object->name()] = boxOf(n);
        return out;
    }
};

TEST_F(ShippedHud, NoElementOnAnotherAndAllOnScreenAtEverySize) {
    // Two notices of the medkit share one place: only one of them ever shows.
    g.find("/Canvas/HUD/AlreadyEnoughHealth")->setActive(false);
    for (Vec2 s : kScreens) {
        SCOPED_TRACE(nameOf(s));
        const auto b = boxes("/Canvas/HUD", s);
        ASSERT_GT(b.size(), 20u);
        for (auto i = b.begin(); i != b.end(); ++i) {
            EXPECT_TRUE(i->second.inside(s)) << i->first << " " << i->second;
            for (auto j = std::next(i); j != b.end(); ++j)
                EXPECT_FALSE(i->second.overlaps(j->second)) << i->first << " " << i->second << " covers " << j->first
                                                            << " " << j->second;
        }
        // The top row is at the top of the screen, whatever its shape.
        for (const char* top : {"CoinsLabel", "Coins", "LevelNo", "Kills", "KillTarget", "PauseButton"})
            EXPECT_LT(b.at(top).lo.y, 0.05f * s.y) << top;
        // Corners keep their groups: coins on the left, the pause button on the right.
        EXPECT_LT(b.at("Coins").hi.x, 0.3f * s.x);
        EXPECT_GT(b.at("PauseButton").hi.x, 0.97f * s.x);
        EXPECT_GT(b.at("MedkitButton").lo.y, 0.7f * s.y);
    }
}

TEST_F(ShippedHud, DialogsKeepTheirButtonsClear) {
    for (const char* d : {"WinDialog", "LoseDialog", "PauseDialog", "GunPanel", "SpecialReward"})
        g.find(std::string("/Canvas/") + d)->setActive(true);
    g.find("/Canvas/HUD")->setActive(false);
    for (Vec2 s : kScreens) {
        SCOPED_TRACE(nameOf(s));
        const Box reward = boxes("/Canvas", s).at("SpecialReward");
        for (const char* d : {"WinDialog", "LoseDialog", "PauseDialog", "GunPanel"}) {
            const auto b = boxes(std::string("/Canvas/") + d, s);
            const Box dialog = boxes("/Canvas", s).at(d);
            EXPECT_TRUE(dialog.inside(s)) << d;
            for (auto i = b.begin(); i != b.end(); ++i) {
                EXPECT_TRUE(i->second.lo.x >= dialog.lo.x && i->second.hi.x <= dialog.hi.x) << d << "/" << i->first;
                for (auto j = std::next(i); j != b.end(); ++j)
                    EXPECT_FALSE(i->second.overlaps(j->second)) << d << ": " << i->first << " covers " << j->first;
            }
            if (std::string(d) != "WinDialog") continue;
            // The reward panel sits inside the win dialog, under its numbers and over none of its buttons.
            EXPECT_TRUE(reward.lo.y >= dialog.lo.y && reward.hi.y <= dialog.hi.y);
            for (const auto& [name, box] : b) EXPECT_FALSE(reward.overlaps(box)) << "the reward panel covers " << name;
        }
    }
}

TEST_F(ShippedHud, EveryGunInHandStaysClearOfTheButtons) {
    const auto* inventory = g.get<WeaponInventory>("/Player");
    ASSERT_NE(inventory, nullptr);
    std::set<std::string> models;
    for (Vec2 s : kScreens) {
        SCOPED_TRACE(nameOf(s));
        setScreenSize(s);
        const Camera* cam = g.get<Camera>("/Player/MainCamera");
        const auto b = boxes("/Canvas/HUD", s);
        for (int k = 1; k <= 10; ++k) {
            GameObject& w = inventory->weaponAt(k)->gameObject();
            const auto* r = w.getComponent<MeshRenderer>();
            ASSERT_TRUE(r && isGunModel(r->shape));
            models.insert(r->shape);
            // The screen box of every part's corners.
            std::vector<PosedPart> parts;
            poseModel(r->shape, {}, r->color, r->emission, parts);
            Box gun;
            for (const PosedPart& p : parts)
                for (int c = 0; c < 8; ++c) {
                    const Vec3 corner = (Vec3(c & 1, (c >> 1) & 1, (c >> 2) & 1) - 0.5f) * primitiveSize(p.mesh);
                    const Vec3 world = Vec3(w.transform().localToWorld() * p.local * glm::vec4(corner, 1));
                    const Vec3 v = cam->worldToViewportPoint(world);
                    gun.add({v.x * s.x, (1 - v.y) * s.y});
                }
            for (const char* button : {"MedkitButton", "GunsButton", "PauseButton", "AutoShoot", "Sensitivity",
                                       "Weapon", "Medkits", "Grenades"})
                EXPECT_FALSE(gun.overlaps(b.at(button))) << r->shape << " " << gun << " covers " << button << " "
                                                         << b.at(button);
        }
    }
    setScreenSize({1920, 1080});
    EXPECT_EQ(models.size(), 10u) << "each gun has its own model";
}

}  // namespace
}  // namespace sf
