// The barrel the player's shots blow up: fuse, falloff, cover, pushes, sound, clean-up and reuse.
#include "audio/audio_source.h"
#include "combat_world.h"
#include "game/combat/explosive_object_edited.h"
#include "game/platform/fps.h"
#include "kits/fps/object_pool.h"
#include "kits/fps/player_shot.h"
#include "kits/fps/props.h"
#include "render/mesh_renderer.h"

namespace combat_test {
namespace {

using game::ExplosiveObjectEdited;

// Builds a barrel and the things around it that record a blast: crates by lost hit points, loose
// bodies by speed. The expected damage in these tests is 200 * (1 - distance / 7).
class Explosive : public CombatTest {
protected:
    // Hit points and blast settings stay at the component's defaults. The tests count on 100 hit
    // points, and on a barrel that belongs to no pool.
    ExplosiveObjectEdited& barrel(Vec3 at = {0, 0.5f, 0}, const std::string& name = "Barrel") {
        GameObject& o = box(name, at, {0.8f, 1, 0.8f}, 0);
        o.addComponent<sf::MeshRenderer>();
        o.addComponent<sf::AudioSource>().clip = clip("explosion");
        auto& e = o.addComponent<ExplosiveObjectEdited>();
        return e;
    }
    sf::BreakableObject& crate(const std::string& name, Vec3 at) {
        GameObject& o = box(name, at, {0.5f, 0.5f, 0.5f}, 0);
        auto& b = o.addComponent<sf::BreakableObject>();
        // Far more than one blast can take, so the crate survives and the damage can be read from
        // what is left.
        b.hitPoints = 1000;
        return b;
    }
    sf::Rigidbody& loose(const std::string& name, Vec3 at) {
        GameObject& o = box(name, at, {0.5f, 0.5f, 0.5f}, 0);
        auto& rb = o.addComponent<sf::Rigidbody>();
        // Without gravity a body that the blast does not reach keeps a speed of zero.
        rb.useGravity = false;
        rb.mass = 2;
        return rb;
    }
    // A player's shot on the barrel, as the kit's weapon hands it over.
    static void shoot(ExplosiveObjectEdited& e, float damage) {
        // Going through the hook also covers the link from the kit's shots to the barrel, which a
        // direct call would leave out.
        sf::PlayerShotHooks::propHandOver.notify(e.gameObject(), damage);
    }
};

TEST_F(Explosive, BlastFallsOffWithDistanceAndStopsAtCover) {
    auto& e = barrel();
    auto& near = crate("Near", {3.5f, 0.5f, 0});
    // At 6.97 units the falloff leaves 200 * (1 - 6.97 / 7), about 0.86 damage, which is under the
    // threshold of 1.
    auto& edge = crate("Edge", {0, 0.5f, 6.97f});
    // As far away as the near crate, so the wall alone explains the different result.
    auto& covered = crate("Covered", {-3.5f, 0.5f, 0});
    box("Wall", {-1.75f, 0.5f, 0}, {0.2f, 3, 3});
    GameObject& playerObj = make("Player", {0, 0.5f, -3.5f});
    playerObj.setLayer(11);
    playerObj.addComponent<sf::CapsuleCollider>();
    auto& player = playerObj.addComponent<game::FpsPlayer>();
    player.maxHitPoints = player.hitPoints = 1000;
    frame();

    shoot(e, 60);
    EXPECT_FALSE(e.detonated);
    // 100 - 60 - 40 is exactly 0, and that already counts as fatal.
    shoot(e, 40);
    EXPECT_TRUE(e.detonated);
    // The fuse has to last longer than 0.1 s and be over by 0.25 s; `detonated` is set at the
    // fatal shot, before any damage is dealt.
    seconds(0.1);
    EXPECT_FLOAT_EQ(near.hitPoints, 1000) << "the fuse is still burning";
    seconds(0.15);
    EXPECT_NEAR(near.hitPoints, 900, 1e-3) << "3.5 of 7 units away: half the damage";
    EXPECT_FLOAT_EQ(edge.hitPoints, 1000) << "below 1 damage nothing happens";
    EXPECT_FLOAT_EQ(covered.hitPoints, 1000) << "a wall stands between";
    EXPECT_NEAR(player.hitPoints, 900, 1e-3);
    EXPECT_FALSE(e.getComponent<sf::MeshRenderer>()->enabled());
    EXPECT_FALSE(e.getComponent<sf::BoxCollider>()->enabled()) << "a barrel that is not pooled loses its shape";
    EXPECT_EQ(soundStarts("explosion"), 1);
}

TEST_F(Explosive, PushesWhatItHurtsOnlyAndASecondFatalShotChangesNothing) {
    auto& e = barrel();
    auto& pushed = loose("Pushed", {0, 0.5f, -3.5f});
    auto& still = loose("Still", {4.93f, 0.5f, -4.93f});  // 6.97 away
    frame();
    shoot(e, 100);
    seconds(0.1);
    shoot(e, 100);  // during the fuse
    seconds(0.2);
    EXPECT_LT(pushed.velocity().z, -0.5f) << "pushed away from the barrel";
    // About 0.8 damage would arrive here, below 1, so the body is neither hurt nor pushed.
    EXPECT_NEAR(glm::length(still.velocity()), 0, 1e-4);
    EXPECT_EQ(soundStarts("explosion"), 1);
    // 100 - 100 - 100: the second shot is still subtracted, but it starts neither a second fuse
    // nor a second sound.
    EXPECT_FLOAT_EQ(e.hitPoints, -100) << "hit points keep falling";
}

TEST_F(Explosive, FightersTakeTheBlastAndNeighbouringBarrelsDoNot) {
    auto& e = barrel();
    // About 2.83 units away, where the falloff would give roughly 119 damage. That would set this
    // barrel off if barrels took blast damage from each other.
    auto& other = barrel({2, 0.5f, 2}, "Other");
    GameObject& fighter = box("Fighter", {-2.5f, 0.5f, -2.5f}, {0.6f, 1, 0.6f}, 13);
    auto& receiver = fighter.addComponent<game::CharacterDamageReceiver>();
    frame();
    ASSERT_FLOAT_EQ(receiver.hitPoints, 100);
    shoot(e, 100);
    seconds(0.3);
    // The distance is the root of 2.5² + 2.5² = 12.5, about 3.54 units. The damage is then about
    // 98.98, and the fighter survives with about 1.02 hit points.
    EXPECT_NEAR(receiver.hitPoints, 100 - 200 * (1 - std::sqrt(12.5f) / 7), 1e-3);
    EXPECT_FLOAT_EQ(other.hitPoints, 100);
    EXPECT_FALSE(other.detonated);
}

TEST_F(Explosive, SoundPitchFollowsSlowMotion) {
    auto& e = barrel();
    frame();
    engine().time().timeScale = 0.5f;
    shoot(e, 100);
    seconds(0.5);
    const float pitch = e.getComponent<sf::AudioSource>()->pitch;
    // The bounds are 0.75 and 1 times the time scale of 0.5, so the pitch varies a little but is
    // always slowed along with the game.
    EXPECT_GE(pitch, 0.375f);
    EXPECT_LE(pitch, 0.5f);
}

TEST_F(Explosive, EmptyBlastKeepsTheShapeAndTheBurntVersionTakesOver) {
    auto& e = barrel();
    // The mask holds layer 13 alone, and the barrel is on layer 0.
    e.blastMask = 1 << 13;  // no fighter near: nothing is collected, not even the barrel itself
    GameObject& burnt = make("Burnt");
    burnt.setActive(false);
    e.burnObject = &burnt;
    frame();
    shoot(e, 100);
    seconds(0.3);
    // The sound does not depend on the blast finding anything.
    EXPECT_TRUE(e.audioPlayed);
    // In the falloff test the barrel's box is switched off after the blast; with nothing collected
    // here it stays on.
    EXPECT_TRUE(e.getComponent<sf::BoxCollider>()->enabled());
    seconds(6);  // the blast sound ends
    EXPECT_TRUE(burnt.activeSelf());
    EXPECT_FALSE(e.gameObject().activeSelf());
}

TEST_F(Explosive, PooledBarrelComesBackWholeAndBlowsUpAgain) {
    GameObject& poolObj = make("Pool");
    auto& pool = poolObj.addComponent<sf::ObjectPool>();
    // Set before the first frame, so the pool has its template by the time it runs. The one
    // template is asked for as number 1, the same number as the `objectPoolIndex` in its content.
    pool.templates = {tmpl("pooled_barrel")};
    frame();
    GameObject* first = pool.spawn(1, {0, 0.5f, 0}, sf::Quat(1, 0, 0, 0));
    ASSERT_NE(first, nullptr);
    auto* e = first->getComponent<ExplosiveObjectEdited>();
    ASSERT_NE(e, nullptr);
    frame();
    shoot(*e, 150);
    seconds(0.3);
    EXPECT_TRUE(first->getComponent<sf::BoxCollider>()->enabled()) << "a pooled barrel keeps its shape";
    seconds(6);
    EXPECT_FALSE(first->activeSelf()) << "back in the pool";
    // The shot left 100 - 150 = -50 hit points. Going back to the pool has to undo that, the
    // detonated state and the hidden renderer, or the next user would get a spent barrel.
    EXPECT_FLOAT_EQ(e->hitPoints, 100);
    EXPECT_FALSE(e->detonated);
    EXPECT_TRUE(e->getComponent<sf::MeshRenderer>()->enabled());
    GameObject* again = pool.spawn(1, {5, 0.5f, 0}, sf::Quat(1, 0, 0, 0));
    EXPECT_EQ(again, first);
    // Without this the first explosion would be counted too and the result would be 2.
    sf::audio().clearRecord();
    // `e` is still valid because the pool switches the object off and on instead of destroying it.
    shoot(*e, 100);
    seconds(0.3);
    EXPECT_EQ(soundStarts("explosion"), 1);
}

}  // namespace
}  // namespace combat_test
