// The game's additions to the FPS kit's character damage receiver: hit points by level, the
// over-head bar, floating numbers and the death methods bound in content.
#include "combat_world.h"
#include "game/platform/fps.h"

namespace combat_test {
namespace {

using game::CharacterDamageReceiver;

// Builds fighters wired in code the way content would wire them, and reaches the death methods by
// name as content bindings do.
class FpsFeedback : public CombatTest {
protected:
    // These are plain pointers into the scene. Once the fighter is destroyed they dangle, so tests
    // that remove it hold an `sf::Ref` to the root.
    struct Fighter {
        GameObject* root;
        CharacterDamageReceiver* receiver;
        GameObject* bar;
        sf::Image* fill;
    };
    Fighter fighter(Vec3 at = {4, 0, 0}) {
        Fighter f{};
        GameObject& root = make("Fighter", at);
        root.setLayer(13);
        root.setActive(false);  // fields first, as content sets them, then the activation
        f.root = &root;
        f.bar = &make("Bar", at + Vec3(0, 2.2f, 0), &root);
        f.fill = &f.bar->addComponent<sf::Image>();
        f.receiver = &root.addComponent<CharacterDamageReceiver>();
        f.receiver->healthbar = f.bar;
        f.receiver->slider = f.fill;
        f.receiver->floatingtext = {tmpl("number_a"), tmpl("number_b")};
        // Two models, so that the choice between them can be checked; tests that need a certain
        // model replace the list.
        f.receiver->replacements = {tmpl("model_a"), tmpl("model_b")};
        f.receiver->deadReplacement = tmpl("body");
        f.receiver->circleEffect = tmpl("circle");
        f.receiver->coinEffect = tmpl("coins");
        f.receiver->skullObj = tmpl("skull");
        f.receiver->Enemycontroller = &root;
        f.receiver->coinpos = &root;
        f.receiver->skullPos = f.bar;
        root.setActive(true);
        return f;
    }
    // Collects the texts under the fighter in child order, so the newest number comes last and
    // `back()` is the latest hit.
    static std::vector<std::string> numbers(const Fighter& f) {
        std::vector<sf::TextMesh*> meshes;
        f.root->getComponentsInChildren<sf::TextMesh>(meshes, true);
        std::vector<std::string> out;
        for (auto* m : meshes) out.push_back(m->text);
        return out;
    }
    // A failed assertion here leaves only this helper, and the test goes on. The method has to
    // return void for `ASSERT_NE` to compile.
    static void call(CharacterDamageReceiver& r, const std::string& method) {
        const sf::MethodInfo* m = r.type().method(method);
        ASSERT_NE(m, nullptr) << method;
        m->call(r, {});
    }
};

TEST_F(FpsFeedback, HitPointsFollowTheLevelIndexAtEachActivation) {
    struct Case {
        int level;
        float hp;
    };
    // The cases sit on both sides of each step: 3 and 4 for the change to 160 hit points, 10 and
    // 11 for the change to 220.
    for (const Case& c : {Case{3, 100}, Case{4, 160}, Case{8, 160}, Case{10, 160}, Case{11, 220}}) {
        // Has to come before the fighter is built, since the level is read when the fighter is
        // activated.
        levelPlay(c.level);
        Fighter f = fighter();
        EXPECT_EQ(f.receiver->hitPoints, c.hp) << "level " << c.level;
        EXPECT_EQ(f.receiver->initialHitPoints, c.hp);
        EXPECT_EQ(f.receiver->levelNo, c.level);
    }
    levelPlay(0);
    Fighter f = fighter();
    // Leaves 70 hit points and a bar at 70 / 200 = 0.35, so the values after the second activation
    // cannot be leftovers.
    f.receiver->damage(30, nullptr, false);
    f.bar->setActive(true);
    f.root->setActive(false);
    levelPlay(4);
    f.root->setActive(true);
    EXPECT_EQ(f.receiver->hitPoints, 160) << "taken again at the next activation";
    EXPECT_FALSE(f.bar->activeSelf()) << "the over-head bar starts hidden";
    EXPECT_FLOAT_EQ(f.fill->fillAmount(), 1);
}

TEST_F(FpsFeedback, EachHitShowsTheBarAndANumber) {
    levelPlay(0);
    Fighter f = fighter();
    EXPECT_FALSE(f.bar->activeSelf());
    f.receiver->damage(10, nullptr, false);
    EXPECT_TRUE(f.bar->activeSelf());
    // 90 hit points left, divided by 200.
    EXPECT_FLOAT_EQ(f.fill->fillAmount(), 0.45f) << "measured against 200 outside the team match";
    EXPECT_EQ(numbers(f), std::vector<std::string>{"90"});
    f.receiver->damage(12.5f, nullptr, false);
    EXPECT_EQ(numbers(f), (std::vector<std::string>{"90", "78"})) << "77.5 rounds to the even 78";
    f.receiver->damage(100, nullptr, false);
    // The hit would take 77.5 down to -22.5; the number shown stops at 0.
    EXPECT_EQ(numbers(f).back(), "0");
    f.receiver->damage(10, nullptr, false);  // dead: ignored
    // The fixture binds nothing to `onDeath`, so the dead fighter stays in the scene and its
    // numbers can still be counted.
    EXPECT_EQ(numbers(f).size(), 3u);
    // The number templates have a `destroyTime` of 1 s.
    seconds(1.1);
    EXPECT_TRUE(numbers(f).empty()) << "numbers remove themselves after their time";
}

TEST_F(FpsFeedback, TeamMatchModeIsReadOneSecondAfterActivation) {
    // Stored before the fighter exists, so the delay seen below comes from the receiver and not
    // from a late setting.
    store().setInt("ModeSelection", 2);
    Fighter f = fighter();
    seconds(0.5);
    f.receiver->damage(10, nullptr, false);
    EXPECT_FLOAT_EQ(f.fill->fillAmount(), 0.45f) << "still measured against 200";
    seconds(0.6);
    EXPECT_EQ(f.receiver->modevalue, 2);
    f.receiver->damage(10, nullptr, false);
    // 80 hit points left, now measured against 100. Against 200 the bar would show 0.4.
    EXPECT_FLOAT_EQ(f.fill->fillAmount(), 0.8f);
}

// The draw leaves out the last entry of the list, so with two models the index is 0 whatever the
// seed. A list of one is the exception and gives its only model.
TEST_F(FpsFeedback, ObjectReplacementNeverPicksTheLastModel) {
    levelPlay(0);
    for (int seed = 0; seed < 12; ++seed) {
        // A different but repeatable draw for each round.
        sf::random().seed(static_cast<uint64_t>(seed));
        Fighter f = fighter();
        call(*f.receiver, "ObjectReplacement");
        EXPECT_EQ(f.receiver->rand, 0);
    }
    EXPECT_EQ(rootsNamed("model_a"), 12);
    EXPECT_EQ(rootsNamed("model_b"), 0);
    Fighter one = fighter();
    one.receiver->replacements = {tmpl("model_c")};
    call(*one.receiver, "ObjectReplacement");
    EXPECT_EQ(rootsNamed("model_c"), 1) << "with one model it is the one";
}

TEST_F(FpsFeedback, DeathMethodsLeaveRemainsReportTheKillAndRemoveTheFighter) {
    levelPlay(0);
    Fighter f = fighter();
    for (const char* m : {"DeadReplacement", "spawnneEnemy", "Hitfalse"}) call(*f.receiver, m);
    // The remains are counted among the scene's roots: they do not hang under the fighter and so
    // outlast its removal.
    EXPECT_EQ(rootsNamed("body"), 1);
    EXPECT_EQ(rootsNamed("circle"), 1);
    EXPECT_EQ(rootsNamed("coins"), 1);
    EXPECT_EQ(rootsNamed("skull"), 1);
    EXPECT_EQ(store().getInt("totalkills"), 1);
    const auto& gm = *game::GameManager::instance;
    // Read through the type information by field name; `std::get<int>` throws if the field does
    // not hold an int.
    EXPECT_EQ(std::get<int>(gm.type().field("enemydeadcount")->get(gm)), 1);
    sf::Ref<GameObject> root(f.root);
    // The removal takes effect with the frame that follows, which is why the reference is checked
    // only after it.
    call(*f.receiver, "Destroy_Zombie");
    frame();
    EXPECT_FALSE(root);
}

TEST_F(FpsFeedback, DeathEventBoundInContentRunsTheGamesMethods) {
    levelPlay(0);
    Fighter f = fighter();
    // With a single entry the replacement model is certain.
    f.receiver->replacements = {tmpl("model_a")};
    // As a template binds them: remains, replacement model, kill report, removal.
    for (const char* m : {"DeadReplacement", "ObjectReplacement", "spawnneEnemy", "Destroy_Zombie"}) {
        sf::BoundCall c;
        c.object = f.root;
        c.target = f.receiver;
        c.method = f.receiver->type().method(m);
        ASSERT_NE(c.method, nullptr) << m;
        // The calls are bound in the order of the list, with the removal of the fighter last.
        f.receiver->onDeath.push_back(c);
    }
    sf::Ref<GameObject> root(f.root);
    // The kill happens inside a frame because destroyed objects go at its end. The lambda can
    // still read the number under the dying fighter, while after `runInFrame` the fighter is gone
    // and `f` must not be used.
    engine().runInFrame([&] {
        f.receiver->kill(nullptr, false);
        EXPECT_EQ(numbers(f), std::vector<std::string>{"0"}) << "the number still shows on the way out";
    });
    EXPECT_FALSE(root);
    EXPECT_EQ(rootsNamed("body"), 1);
    EXPECT_EQ(rootsNamed("model_a"), 1);
    EXPECT_EQ(store().getInt("totalkills"), 1);
}

}  // namespace
}  // namespace combat_test
