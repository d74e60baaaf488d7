// A tactical fighter with the game's additions: hit points by level, the two bars, the death
// feedback that runs once, the dropped gun, the layers after death and the effects at removal.
#include "combat_world.h"
#include "game/combat/enemt_hit_effects.h"
#include "game/combat/enemy_wrapper_script.h"
#include "game/platform/tactical.h"
#include "game/play/spawn_location.h"
#include "game/play/ui_manager.h"
#include "physics/rigidbody.h"

namespace combat_test {
namespace {

using game::EnemtHitEffects;
using game::EnemyWrapperScript;
using game::TacticalHealth;

// The fighters here have health, hit boxes, effects and mostly the wrapper, but no brain except in
// the removal test, which adds one. Call levelPlay() before fighter(): the health component takes
// its hit points from the level index when it is added.
class TacticalFeedback : public CombatTest {
protected:
    struct Fighter {
        GameObject* root;
        TacticalHealth* health;
        EnemtHitEffects* effects;
        EnemyWrapperScript* wrapper;
        GameObject* overhead;
        sf::Image* overheadFill;
        GameObject* canvas;
        sf::Image* canvasFill;
        GameObject* gun;
        GameObject* head;
    };

    // A fighter as a template would build it: body and head boxes on the fighters' layers, a
    // held gun, the over-head bar and the player-facing canvas.
    Fighter fighter(Vec3 at = {5, 0, 0}, bool withWrapper = true) {
        // Zeroed first, so canvas, canvasFill and wrapper stay null when withWrapper is false;
        // such a test must not touch them.
        Fighter f{};
        GameObject& root = make("Fighter", at);
        root.setLayer(13);
        f.root = &root;
        f.health = &root.addComponent<TacticalHealth>();
        GameObject& body = box("Body", at + Vec3(0, 1, 0), {0.6f, 1.6f, 0.4f}, 13, &root);
        body.addComponent<sf::TacticalHitBox>();
        f.head = &box("Head", at + Vec3(0, 1.9f, 0), {0.3f, 0.3f, 0.3f}, 23, &root);
        f.head->setTag("HeadShot");
        f.head->addComponent<sf::TacticalHitBox>().damageMultiplier = 2;
        f.gun = &box("Gun", at + Vec3(0.3f, 1.2f, 0.3f), {0.1f, 0.1f, 0.5f}, 13, &root);
        f.gun->addComponent<sf::Rigidbody>().isKinematic = true;
        f.overhead = &make("Overhead", at + Vec3(0, 2.3f, 0), &root);
        f.overheadFill = &f.overhead->addComponent<sf::Image>();
        f.overhead->setActive(false);
        f.effects = &root.addComponent<EnemtHitEffects>();
        f.effects->healthbar = f.overhead;
        f.effects->slider = f.overheadFill;
        f.effects->floatingtext = {tmpl("number_a")};
        // Models, sparks and removal effects come in pairs of templates. One of a pair is picked
        // at random, so tests add up the counts of both names.
        f.effects->replacements = {tmpl("model_a"), tmpl("model_b")};
        f.effects->deadReplacement = tmpl("body");
        f.effects->circleEffect = tmpl("circle");
        f.effects->coinEffect = tmpl("coins");
        f.effects->skullObj = tmpl("skull");
        f.effects->_sparkeffect = {tmpl("spark_a"), tmpl("spark_b")};
        f.effects->Instantiatepos = &root;
        f.effects->coinpos = &root;
        f.effects->skullPos = f.head;
        root.addComponent<game::SpawnLocation>().spawnIndex = 4;
        if (withWrapper) {
            f.canvas = &make("Canvas", at + Vec3(0, 2.5f, 0), &root);
            f.canvasFill = &f.canvas->addComponent<sf::Image>();
            f.canvas->setActive(false);
            f.wrapper = &root.addComponent<EnemyWrapperScript>();
            f.wrapper->HBCanvas = f.canvas;
            f.wrapper->hBar = f.canvasFill;
            f.wrapper->enemyWeapon = f.gun;
            f.wrapper->Enemy = &root;
            f.wrapper->coinExplosion = tmpl("coin_burst");
            f.wrapper->coinSpawnPoint = &root;
            f.wrapper->EffectExplosion = {tmpl("fx_a"), tmpl("fx_b")};
            f.wrapper->effectSpawnPoint = &root;
        }
        return f;
    }
    // Only the amount is given, with no attacker, and it goes straight to the health component, so
    // the head's factor of 2 does not apply.
    static void hit(Fighter& f, float amount) { f.health->takeDamage(sf::TacticalHit{amount}); }
};

TEST_F(TacticalFeedback, HitPointsFollowTheLevelIndexAtCreation) {
    struct Case {
        int level;
        float health;
    };
    // Both ends of the 0 to 3 and 4 to 7 bands are tried, and 8 as the first index of the last, so
    // a step moved by one fails.
    for (const Case& c : {Case{0, 150}, Case{3, 150}, Case{4, 250}, Case{7, 250}, Case{8, 350}, Case{11, 350}}) {
        levelPlay(c.level);
        Fighter f = fighter();
        EXPECT_EQ(f.health->health, c.health) << "level " << c.level;
        EXPECT_EQ(f.health->temphealthvalue, c.health);
        EXPECT_EQ(f.health->levelNo, c.level);
    }
    game::GameManager::instance.reset();
    EXPECT_EQ(fighter().health->health, 150) << "no level play (team deathmatch) is index 0";
}

TEST_F(TacticalFeedback, OverheadBarLagsOneHitBehindAndCanvasShowsForTwoSeconds) {
    levelPlay(0);
    Fighter f = fighter();
    seconds(1.6);  // the player-facing bar has measured the full health by now
    // 150 falls to 120 but the bar shows the health before the hit, 150/150; the next hit takes it
    // to 90 and shows 120/150 = 0.8.
    hit(f, 30);
    EXPECT_TRUE(f.overhead->activeSelf());
    EXPECT_FLOAT_EQ(f.overheadFill->fillAmount(), 1.0f) << "the first hit shows a full bar";
    hit(f, 30);
    EXPECT_FLOAT_EQ(f.overheadFill->fillAmount(), 120.0f / 150.0f);
    EXPECT_TRUE(f.canvas->activeSelf());
    // The over-head bar is set inside the hit, but the canvas bar is checked after a frame has
    // updated it; it shows the present health, 90/150 = 0.6.
    frame();
    EXPECT_NEAR(f.canvasFill->fillAmount(), 90.0f / 150.0f, 1e-5);
    seconds(1.5);
    hit(f, 1);  // while shown: does not extend the two seconds
    // Just over 2.1 s since the canvas came up. Had the third hit restarted the time, it would
    // stay up until about 3.5 s.
    seconds(0.6);
    EXPECT_FALSE(f.canvas->activeSelf());
}

TEST_F(TacticalFeedback, EarlyHitIsMeasuredAgainstHealthAtOneAndAHalfSeconds) {
    levelPlay(0);
    Fighter f = fighter();
    hit(f, 50);  // 100 left before the wrapper measures
    seconds(1.6);
    // 150 less 50 is what the wrapper finds at its measuring time, and it takes that as full:
    // after 25 more the bar is 75/100, not 75/150.
    EXPECT_FLOAT_EQ(f.wrapper->maxAmount, 100);
    hit(f, 25);
    frame();
    EXPECT_FLOAT_EQ(f.canvasFill->fillAmount(), 0.75f);
}

TEST_F(TacticalFeedback, DeathRunsTheFeedbackOnceAndMovesBodyAndGunToLayerZero) {
    levelPlay(0);
    Fighter f = fighter();
    // Set low so that one hit of 30 kills: 10 less 30 is -20, and neither the health nor the
    // number shown is held at 0.
    f.health->health = 10;
    hit(f, 30);
    EXPECT_TRUE(f.health->dead);
    EXPECT_TRUE(f.health->isOnceKill);
    EXPECT_FALSE(f.health->enabled()) << "the health component turns itself off";
    EXPECT_FALSE(f.canvas->activeSelf());
    // The floating number shows the health after the fatal hit.
    std::vector<sf::TextMesh*> numbers;
    f.root->getComponentsInChildren<sf::TextMesh>(numbers, true);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->text, "-20");
    EXPECT_EQ(rootsNamed("body"), 1);
    EXPECT_EQ(rootsNamed("circle"), 1);
    EXPECT_EQ(rootsNamed("coins"), 1);
    EXPECT_EQ(rootsNamed("skull"), 1);
    EXPECT_EQ(rootsNamed("model_a") + rootsNamed("model_b"), 1);
    EXPECT_EQ(rootsNamed("spark_a") + rootsNamed("spark_b"), 1);

    // Body and gun left the fighters' layers, the gun is loose and falls.
    EXPECT_EQ(f.root->layer(), 0);
    EXPECT_EQ(f.head->layer(), 0);
    EXPECT_EQ(f.gun->layer(), 0);
    // The gun becomes a root object with a lifetime of its own, so it gets its own Ref below.
    EXPECT_EQ(f.gun->parent(), nullptr);
    EXPECT_FALSE(f.gun->getComponent<sf::Rigidbody>()->isKinematic);
    const float gunHeight = f.gun->transform().position().y;

    // Disabled or not, the component still lowers the health, -20 to -25, while the counts of
    // bodies and numbers stay at 1.
    hit(f, 5);  // hit again after the death: no second feedback
    EXPECT_FLOAT_EQ(f.health->health, -25);
    EXPECT_EQ(rootsNamed("body"), 1);
    numbers.clear();
    f.root->getComponentsInChildren<sf::TextMesh>(numbers, true);
    EXPECT_EQ(numbers.size(), 1u);

    sf::Ref<GameObject> gun(f.gun);
    seconds(0.5);
    ASSERT_TRUE(gun);
    EXPECT_LT(gun->transform().position().y, gunHeight);
    seconds(2.6);
    EXPECT_FALSE(gun) << "the dropped gun is gone 3 s after the death";
}

TEST_F(TacticalFeedback, KillIsReportedToTheLevelPlayFromTheFightersSpawnPoint) {
    levelPlay(0);
    Fighter f = fighter();
    // Read before the kill, so the check is on the 50 gained and not on what the store already
    // held.
    const int golds = store().getInt("totalGolds");
    f.health->kill(nullptr);
    f.health->kill(nullptr);  // already dead: counted once
    // No UIManager in this arena: the kill is still counted and paid by the level play's manager.
    const auto& gm = *game::GameManager::instance;
    // The count is looked up by field name through the registered type; std::get<int> throws if
    // the field holds another type.
    EXPECT_EQ(std::get<int>(gm.type().field("enemydeadcount")->get(gm)), 1);
    EXPECT_EQ(store().getInt("totalGolds"), golds + 50);
    EXPECT_EQ(store().getInt("totalkills"), 0) << "only the FPS kit's fighters add to the lifetime kills";
}

TEST_F(TacticalFeedback, EnemtHitEffectsPicksEitherReplacementModel) {
    levelPlay(0);
    int seen[2] = {0, 0};
    for (int seed = 0; seed < 24; ++seed) {
        // Seeded before the fighter is made, so whatever creation and the model choice draw
        // repeats from run to run; the 24 seeds together must yield both models.
        sf::random().seed(static_cast<uint64_t>(seed));
        Fighter f = fighter();
        f.effects->ObjectReplacement();
        // These checks stop the test before rand is used as an index into the two-element seen.
        ASSERT_GE(f.effects->rand, 0);
        ASSERT_LE(f.effects->rand, 1);
        ++seen[f.effects->rand];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    // A call leaves one root object behind, so the models in the scene must match the choices
    // counted.
    EXPECT_EQ(rootsNamed("model_a"), seen[0]);
    EXPECT_EQ(rootsNamed("model_b"), seen[1]);
}

TEST_F(TacticalFeedback, RemovalOfTheBodyLeavesCoinsAndTheChosenEffect) {
    levelPlay(0);
    Fighter f = fighter();
    auto* brain = &f.root->addComponent<game::TacticalFighter>();
    brain->bodyRemovalTime = 2;
    brain->targetTag = "";
    sf::Ref<GameObject> root(f.root);
    const int chosen = f.wrapper->effectvalue;  // read now: the wrapper goes with the body
    f.health->kill(nullptr);
    // Death alone makes no coin burst; it comes with the removal of the body, 2 s later.
    EXPECT_EQ(rootsNamed("coin_burst"), 0);
    seconds(2.1);
    EXPECT_FALSE(root) << "the kit removes the dead body after its removal time";
    EXPECT_EQ(rootsNamed("coin_burst"), 1);
    EXPECT_EQ(rootsNamed(chosen == 0 ? "fx_a" : "fx_b"), 1);
    EXPECT_EQ(rootsNamed("fx_a") + rootsNamed("fx_b"), 1);
}

TEST_F(TacticalFeedback, WithoutWrapperTheFeedbackStillRuns) {
    levelPlay(0);
    Fighter f = fighter({5, 0, 0}, false);
    f.health->kill(nullptr);
    EXPECT_TRUE(f.health->isOnceKill);
    EXPECT_EQ(rootsNamed("body"), 1);
    EXPECT_EQ(f.gun->parent(), f.root) << "no wrapper, no dropped gun";
}

TEST_F(TacticalFeedback, WithoutFloatingTemplatesNoNumberAndNothingElseChanges) {
    levelPlay(0);
    Fighter f = fighter();
    // An empty list must skip the number without stopping the other feedback: the dead body and
    // one spark still appear.
    f.effects->floatingtext.clear();
    f.health->kill(nullptr);
    std::vector<sf::TextMesh*> numbers;
    f.root->getComponentsInChildren<sf::TextMesh>(numbers, true);
    EXPECT_TRUE(numbers.empty());
    EXPECT_EQ(rootsNamed("body"), 1);
    EXPECT_EQ(rootsNamed("spark_a") + rootsNamed("spark_b"), 1);
}

}  // namespace
}  // namespace combat_test
