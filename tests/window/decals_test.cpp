// Marks that stay, drawn in the real window on the shipped content: bullet holes (and the dust a
// shot throws) on a wall, a scorch and blood on the floor, under the classic and the zombie sky.
// The screenshots are kept under build/screenshots for a person to look at.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <array>

#include "app/game_window.h"
#include "engine/log.h"
#include "engine/store.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/fps_look.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/impact_effects.h"
#include "physics/physics_world.h"
#include "render/decals.h"
#include "window_fixture.h"

namespace sf {
namespace {

using test::FixtureGame;
namespace fs = std::filesystem;

struct Shot {
    int w, h;
    std::vector<uint8_t> rgb;
    // Pixels near black in the box `half` pixels round the centre.
    int darkPixelsNearCentre(int half) const {
        int n = 0;
        for (int y = h / 2 - half; y < h / 2 + half; ++y)
            for (int x = w / 2 - half; x < w / 2 + half; ++x) {
                const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
                n += p[0] + p[1] + p[2] < 3 * 14;
            }
        return n;
    }
};

class DecalScreens : public test::WindowTest<> {
protected:
    // The play scene in game `mode`, the player 4 m from a compound wall looking at it with the
    // view `pitch` degrees up, `mark` run on the player's impact effects with the ray from the view's
    // centre (level with it when the view looks up), `settle` frames
    // played, then shot in a window of w x h.
    Shot shoot(const std::string& name, int w, int h, int mode, float pitch,
               const std::function<void(ImpactEffects&, const RaycastHit&)>& mark, int settle = 90) {
        FixtureGame g("", false, {});
        EXPECT_TRUE(g.errors.empty()) << g.errors.front();
        g.game->store().setInt("CurrentLevel", 1);
        g.game->store().setInt("ModeSelection", mode);
        EXPECT_TRUE(g.game->launch("GamePlay"));
        decals().clear();
        g.frames(2);
        FpsPlayer* p = g.get<FpsPlayer>("/Player");
        EXPECT_NE(p, nullptr);
        if (!p) return {};
        g.engine().runInFrame([&] {
            p->transform().setPosition({10, p->transform().position().y, -24});
            p->getComponent<FpsLook>()->turn(180 - p->transform().eulerAngles().y, pitch);
        });
        g.frames(1);
        const Transform& eye = p->viewPivot()->transform();
        const Vec3 ahead = glm::normalize(Vec3(eye.forward().x, 0, eye.forward().z));
        const std::optional<RaycastHit> hit = physics().raycast(eye.position(), pitch > 0 ? ahead : eye.forward(), 20);
        EXPECT_TRUE(hit) << "a wall in front";
        if (!hit) return {};
        g.engine().runInFrame([&] { mark(*p->impactEffects(), *hit); });
        g.frames(settle);  // the effects' particles gone, what stays is left
        WindowOptions o;
        o.width = w;
        o.height = h;
        o.frames = 8;
        o.quality = RenderQuality::High;
        o.screenshotFile = (test::screenshotDir() / (name + ".png")).string();
        fs::remove(o.screenshotFile);
        EXPECT_EQ(runWindowed(*g.game, o), 0);
        int sw = 0, sh = 0, n = 0;
        uint8_t* px = stbi_load(o.screenshotFile.c_str(), &sw, &sh, &n, 3);
        EXPECT_NE(px, nullptr) << "no screenshot " << o.screenshotFile;
        if (!px) return {};
        Shot s{sw, sh, std::vector<uint8_t>(px, px + static_cast<size_t>(sw) * sh * 3)};
        stbi_image_free(px);
        return s;
    }
};

// A tight cluster of holes round the point the view's centre meets the wall.
void holes(ImpactEffects& fx, const RaycastHit& hit) {
    const Vec3 n = hit.normal, side = glm::normalize(glm::cross(Vec3(0, 1, 0), n));
    for (int i = -2; i <= 2; ++i)
        for (int j = -1; j <= 1; ++j)
            fx.impactEffect(hit.collider, hit.point + side * (0.12f * i) + Vec3(0, 0.12f * j, 0), false, false, n);
}

TEST_F(DecalScreens, BulletHolesDarkenTheWallWhereTheyHitAtEverySize) {
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{2400, 1080}}) {
        const std::string at = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(at);
        const Shot plain = shoot("decals_wall_plain_" + at, w, h, 0, -12, [](ImpactEffects&, const RaycastHit&) {});
        const Shot marked = shoot("decals_bullet_holes_" + at, w, h, 0, -12, holes);
        ASSERT_FALSE(plain.rgb.empty() || marked.rgb.empty());
        const int half = h / 10;
        EXPECT_GT(marked.darkPixelsNearCentre(half), plain.darkPixelsNearCentre(half) + 15 * (h / 100))
            << "holes show on the wall";
    }
}

TEST_F(DecalScreens, AScorchAndBloodStayOnTheFloorInZombieMode) {
    const Shot s = shoot("decals_scorch_blood_zombie_1280x720", 1280, 720, 1, -40, [](ImpactEffects& fx, const RaycastHit& hit) {
        const Vec3 front = hit.point + hit.normal * 1.3f;
        fx.explosionEffect({front.x - 0.9f, 0.5f, front.z});
        // A fighter falls beside it.
        GameObject& body = engine().createObject("Fallen");
        body.transform().setPosition({front.x + 0.9f, 0, front.z + 0.3f});
        body.addComponent<CharacterDamageReceiver>().kill(nullptr, false);
        EXPECT_EQ(decals().ring(DecalKind::Scorch).count(), 1);
        EXPECT_EQ(decals().ring(DecalKind::Blood).count(), 1);
    }, 300);
    EXPECT_GT(s.darkPixelsNearCentre(s.h / 5), 1000) << "the scorch shows on the floor";
}

// A shot's puff of dust off the brick wall, looked at while it is out: light against the wall
// round the hole, not the additive glints sparks would give.
TEST_F(DecalScreens, AShotThrowsDustOffTheBrickWall) {
    const auto one = [](ImpactEffects& fx, const RaycastHit& hit) {
        fx.impactEffect(hit.collider, hit.point, false, false, hit.normal);
    };
    const Shot plain = shoot("hit_wall_plain_1280x720", 1280, 720, 0, -12, [](ImpactEffects&, const RaycastHit&) {}, 2);
    const Shot dust = shoot("hit_wall_dust_1280x720", 1280, 720, 0, -12, one, 2);
    ASSERT_FALSE(plain.rgb.empty() || dust.rgb.empty());
    int changed = 0;
    for (size_t i = 0; i + 2 < dust.rgb.size(); i += 3) {
        int d = 0;
        for (size_t k = 0; k < 3; ++k) d += std::abs(int(dust.rgb[i + k]) - int(plain.rgb[i + k]));
        changed += d > 24;
    }
    EXPECT_GT(changed, 400) << "the dust shows";
}

// The sky over the wall: blue by day in a classic mission, blood-red at dusk in a zombie one.
TEST_F(DecalScreens, TheSkyFollowsTheMode) {
    const auto skyTint = [](const Shot& s) {
        const uint8_t* p = &s.rgb[(static_cast<size_t>(s.h / 8) * s.w + s.w / 3) * 3];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto none = [](ImpactEffects&, const RaycastHit&) {};
    const Shot day = shoot("decals_sky_classic_1280x720", 1280, 720, 0, 30, none, 0);
    const Shot dusk = shoot("decals_sky_zombie_1280x720", 1280, 720, 1, 30, none, 0);
    ASSERT_FALSE(day.rgb.empty() || dusk.rgb.empty());
    const auto [dr, dg, db] = skyTint(day);
    const auto [zr, zg, zb] = skyTint(dusk);
    EXPECT_GT(db, dr) << "a blue day";
    EXPECT_GT(zr, zg) << "a red dusk";
    EXPECT_LT(zr + zg + zb, dr + dg + db) << "darker";
}

}  // namespace
}  // namespace sf
