// The fighters' receivers: the death event and what follows it, the headshot kill rule of body
// parts, and the scenario hooks that hand out a player's shots.
#include "engine/gameplay_hooks.h"
#include "kit_world.h"
#include "kits/fps/gameplay_hooks_install.h"
#include "kits/fps/props.h"
#include "render/animator.h"

namespace kit_test {
namespace {

// Adds one handler to the static list that all receivers share and takes it off again at the end
// of the scope, so a handler can't leak into the next test. The destructor removes whatever entry
// is last, not this one by identity, so scopes must end in the reverse order of their creation.
struct HandlerScope {
    HandlerScope(std::function<bool(CharacterDamageReceiver&, const CharacterHit&)> h) {
        CharacterDamageReceiver::deathHandlers.push_back(std::move(h));
    }
    ~HandlerScope() { CharacterDamageReceiver::deathHandlers.pop_back(); }
};

// The fighter starts with 100 hit points. The hit of 30 leaves 70, the hit of 90 would go below
// zero but is shown as 0, and the last hit of 20 raises no event at all. The order in the fatal
// hit matters to listeners: `died` still sees a running AI, while `damaged` comes after the AI has
// been switched off.
TEST(CharacterDamageReceiver, TheDeathEventComesBeforeTheKitsDeathAndEveryHitEndsWithDamaged) {
    KitWorld w;
    w.floor();
    GameObject& f = w.fighter("F", {0, 0, 5});
    w.frame();
    auto& r = *f.getComponent<CharacterDamageReceiver>();
    std::vector<std::string> seen;
    r.died.add([&](CharacterDamageReceiver& c, const CharacterHit&) {
        seen.push_back("died ai " + std::string(c.ai()->enabled() ? "on" : "off"));
    });
    r.damaged.add([&](CharacterDamageReceiver& c, const CharacterHit& h) {
        seen.push_back("damaged " + std::to_string(static_cast<int>(c.hitPoints)) + " ai " +
                       (c.ai()->enabled() ? "on" : "off"));
        // The entry is pushed before this check, so the size is 1 on the first hit (30 expected).
        // On the second hit `died` has added its entry too, so the size is 3 and 90 is expected.
        EXPECT_FLOAT_EQ(h.amount, seen.size() < 2 ? 30.0f : 90.0f);
    });
    r.damage(30, nullptr, false);
    r.damage(90, nullptr, false);
    r.damage(20, nullptr, false);  // dead: ignored
    EXPECT_EQ(seen, (std::vector<std::string>{"damaged 70 ai on", "died ai on", "damaged 0 ai off"}));
    EXPECT_TRUE(r.dead);
    EXPECT_EQ(r.deaths, 1);
    EXPECT_TRUE(f.getComponent<NavAgent>()->isStopped);
    // The body lies with the props: shots and sight checks for fighters (layers 13, 23) pass it by.
    f.scene().forEach([&](GameObject& o) {
        // Climbing the parents picks out the fighter itself and its descendants at any depth; an
        // object outside its tree reaches the null parent and is not checked.
        for (const GameObject* p = &o; p; p = p->parent()) {
            if (p == &f) {
                EXPECT_EQ(o.layer(), 0) << o.path();
            }
        }
    });
}

TEST(CharacterDamageReceiver, AHitThatDoesNotKillFlinchesTheModel) {
    KitWorld w;
    w.floor();
    GameObject& f = w.fighter("F", {0, 0, 5});
    auto& anim = f.addComponent<Animator>();
    w.frame();
    auto& r = *f.getComponent<CharacterDamageReceiver>();
    r.damage(30, nullptr, false);
    // The hit is given between frames, so one more frame runs before the animator's state and pose
    // are read.
    w.frame();
    EXPECT_EQ(anim.stateKind(), AnimKind::Hit);
    EXPECT_GT(anim.pose().hit, 0.0f);
}

// A death handler that returns true has dealt with the death itself: the receiver is alive
// afterwards and its AI still runs, yet the death stays counted. A change to the order of handler,
// AI shutdown and `damaged` would show here.
TEST(CharacterDamageReceiver, ADeathHandlerThatRevivesKeepsTheFighterFighting) {
    KitWorld w;
    w.floor();
    GameObject& f = w.fighter("Bot", {0, 0, 5});
    w.frame();
    auto& r = *f.getComponent<CharacterDamageReceiver>();
    HandlerScope respawn([](CharacterDamageReceiver& c, const CharacterHit&) {
        c.revive(100);
        c.transform().setPosition({10, 0, 10});
        return true;
    });
    // Starts below any value expected here, so the later check also fails if `damaged` is never
    // raised.
    float shown = -1;
    r.damaged.add([&](CharacterDamageReceiver& c, const CharacterHit&) { shown = c.hitPoints; });
    r.kill(nullptr, false);
    EXPECT_FALSE(r.dead);
    EXPECT_EQ(r.deaths, 1);
    EXPECT_FLOAT_EQ(shown, 100.0f);  // after the respawn, as the bar and number show it
    EXPECT_TRUE(f.getComponent<FpsEnemyAI>()->isActiveAndEnabled());
    // A further hit shows that the revived fighter is hurt as usual: 100 - 40 = 60.
    r.damage(40, nullptr, false);
    EXPECT_FLOAT_EQ(r.hitPoints, 60.0f);
}

// The first three rows close in on the distance limit: 14.9 counts and exactly 15 does not. The
// other rows stay at 5 units, well inside it, and each breaks one other condition, so a wrong
// count points at that condition.
TEST(HeadshotKillRule, CountsOnePlayerKillByTheHeadFromNearbyOncePerPart) {
    struct Case {
        const char* what;
        float distance;
        bool byPlayer, byExplosion, sound;
        float amount;
        int counted;
    } cases[] = {
        {"a fatal head hit from 10 units", 10, true, false, true, 150, 1},
        {"from 14.9 units", 14.9f, true, false, true, 150, 1},
        {"from 15 units", 15, true, false, true, 150, 0},
        {"by an explosion", 5, true, true, true, 150, 0},
        {"by a fighter", 5, false, false, true, 150, 0},
        {"a part with no headshot sound", 5, true, false, false, 150, 0},
        {"a hit that does not kill", 5, true, false, true, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A part counts only once, so each row needs a fighter of its own.
        KitWorld w;
        GameObject& f = w.fighter("F", {0, 0, 0}, {.ai = false, .headSound = c.sound});
        auto& head = *f.find("Head")->getComponent<BodyPartDamageReceiver>();
        int counted = 0;
        Scoped s(BodyPartDamageReceiver::anyHeadshotKill, [&](BodyPartDamageReceiver& part, const Hit& h) {
            EXPECT_EQ(&part, &head);
            EXPECT_TRUE(h.head);
            ++counted;
        });
        // The origin of the hit lies `distance` units from the head along -z, measured from the
        // head and not from the fighter's feet.
        head.applyDamage(c.amount, {0, 0, 1}, head.transform().position() + Vec3(0, 0, -c.distance), nullptr,
                         c.byPlayer, c.byExplosion);
        EXPECT_EQ(counted, c.counted);
        // A hit of 150 kills in the rows that expect no count as well, so there the headshot rule
        // withheld the count and not a surviving fighter. Only the hit of 50 leaves it alive.
        EXPECT_EQ(f.getComponent<CharacterDamageReceiver>()->dead, c.amount >= 100);
    }
}

// The limit belongs to the body part and not to the fighter or its current life. Two kills through
// the head give two deaths but one count; a third kill through the neck raises the count to 2.
TEST(HeadshotKillRule, APartCountsOnceEvenWhenItsFighterComesBack) {
    KitWorld w;
    GameObject& f = w.fighter("F", {0, 0, 0}, {.ai = false});
    // A second part of the same fighter, with a headshot sound of its own so that it qualifies
    // under the same rule as the head.
    GameObject& neck = w.make("Neck", {0, 1.4f, 0}, &f, [&](GameObject& o) {
        o.setLayer(23);
        o.addComponent<BodyPartDamageReceiver>().headshotSound = w.headClip();
    });
    auto& r = *f.getComponent<CharacterDamageReceiver>();
    int counted = 0;
    Scoped s(BodyPartDamageReceiver::anyHeadshotKill, [&](BodyPartDamageReceiver&, const Hit&) { ++counted; });
    // The comma expression revives the fighter and then yields true, so each hit of 200 kills and
    // the fighter is ready for the next one.
    HandlerScope respawn([](CharacterDamageReceiver& c, const CharacterHit&) { return c.revive(100), true; });
    auto& head = *f.find("Head")->getComponent<BodyPartDamageReceiver>();
    const Vec3 near(0, 1, -5);
    head.applyDamage(200, Vec3(0), near, nullptr, true, false);
    head.applyDamage(200, Vec3(0), near, nullptr, true, false);
    EXPECT_EQ(r.deaths, 2);
    EXPECT_EQ(counted, 1);
    neck.getComponent<BodyPartDamageReceiver>()->applyDamage(200, Vec3(0), near, nullptr, true, false);
    EXPECT_EQ(counted, 2);
}

// The targets take four routes: a fighter with a head part, a fighter without one, a breakable
// prop and the player. The sky object has nothing that takes damage and stands for the failing
// case.
TEST(GameplayHooks, DamageReachesHeadsPropsAndThePlayerAsThePlayersShots) {
    KitWorld w;
    w.floor();
    GameObject& p = w.player({0, 0, 0});
    GameObject& f = w.fighter("F", {0, 0, 8}, {.ai = false});
    GameObject& plain = w.make("Plain", {4, 0, 8}, nullptr, [](GameObject& o) {
        o.setLayer(13);
        o.addComponent<CharacterDamageReceiver>();
    });
    GameObject& crate = w.make("Crate", {-4, 0, 8}, nullptr, [](GameObject& o) {
        o.addComponent<BreakableObject>().hitPoints = 50;
    });
    GameObject& sky = w.make("Sky", {0, 50, 0}, nullptr, [](GameObject& o) { o.setLayer(5); });
    w.frame();
    int heads = 0;
    Scoped s(BodyPartDamageReceiver::anyHeadshotKill, [&](BodyPartDamageReceiver&, const Hit& h) {
        EXPECT_TRUE(h.byPlayer);
        // The hook was given no attacker, so it must have filled in the player itself.
        EXPECT_EQ(h.attacker, &p);
        ++heads;
    });
    bool headOnBody = false;
    plain.getComponent<CharacterDamageReceiver>()->damaged.add(
        [&](CharacterDamageReceiver&, const CharacterHit& h) { headOnBody = h.head; });
    auto& hooks = gameplayHooks();
    std::string err;
    ASSERT_TRUE(hooks.damage(f, 100, true, err)) << err;
    EXPECT_EQ(heads, 1);
    EXPECT_TRUE(f.getComponent<CharacterDamageReceiver>()->dead);
    ASSERT_TRUE(hooks.damage(plain, 10, true, err)) << err;  // no head part: the body, marked as a head hit
    EXPECT_TRUE(headOnBody);
    ASSERT_TRUE(hooks.damage(crate, 20, false, err)) << err;
    // 50 - 20 = 30: the hook's amount arrives unchanged.
    EXPECT_FLOAT_EQ(crate.getComponent<BreakableObject>()->hitPoints, 30.0f);
    ASSERT_TRUE(hooks.damage(p, 15, false, err)) << err;
    EXPECT_FLOAT_EQ(w.playerOf(p).hitPoints, 85.0f);
    // A target that can't be hurt gives false, and the error text names the object by its path.
    EXPECT_FALSE(hooks.damage(sky, 10, false, err));
    EXPECT_NE(err.find("/Sky"), std::string::npos);
}

TEST(GameplayHooks, KillAllReachesEveryLiveFighterOfEveryKind) {
    KitWorld w;
    w.floor();
    w.player({0, 0, 0});
    GameObject& a = w.fighter("A", {0, 0, 8}, {.ai = false});
    GameObject& b = w.fighter("B", {3, 0, 8}, {.ai = false});
    // Another kit's fighters, as a registered kind: one fighter that dies when told.
    static bool otherAlive;
    // These are static because the handlers registered below capture nothing and stay registered
    // after the test has ended.
    static GameObject* other;
    otherAlive = true;
    // It carries no damage receiver, so the hook can reach it only through the registered kind.
    other = &w.engine().createObject("Other");
    static bool added = false;
    // Registers the kind once per process, so a repeated run of this test doesn't list the same
    // fighter twice.
    if (!added) {
        added = true;
        addFighterKind({[] { return otherAlive && other ? std::vector<GameObject*>{other} : std::vector<GameObject*>{}; },
                        [](GameObject& t, bool) {
                            // A kind answers false for an object that isn't its own or is already
                            // dead.
                            if (&t != other || !otherAlive) return false;
                            otherAlive = false;
                            return true;
                        }});
    }
    w.frame();
    std::string err;
    // A null target means every live fighter of every kind.
    ASSERT_TRUE(gameplayHooks().kill(nullptr, false, err)) << err;
    EXPECT_TRUE(a.getComponent<CharacterDamageReceiver>()->dead);
    EXPECT_TRUE(b.getComponent<CharacterDamageReceiver>()->dead);
    EXPECT_FALSE(otherAlive);
    // With nobody left alive, a second call reports failure.
    EXPECT_FALSE(gameplayHooks().kill(nullptr, false, err));
    // The object goes away with this world, so the pointer is cleared and the kind lists nobody
    // from here on.
    other = nullptr;
}

}  // namespace
}  // namespace kit_test
