// The crosshair: what lies under the screen centre decides its colour, its extra marks and its
// "shoot" trigger; the movement input decides "Walk"; its own image decides what shows at all.
#include "armoury_fixture.h"
#include "engine/input.h"
#include "engine/widgets.h"
#include "game/hud/crosshair_controller.h"
#include "render/animator.h"
#include "render/camera.h"

namespace sf::test {
namespace {

using game::CrosshairCOntroller;
using game::parseHtmlColor;

constexpr Color kRed{1, 0, 0, 1};
// The bytes of #DDDDDDAB over 255: DD is 221 and AB is 171, so alpha is about 0.6706.
constexpr Color kGrey{221 / 255.0f, 221 / 255.0f, 221 / 255.0f, 171 / 255.0f};

void expectColor(const Color& c, const Color& want, const std::string& what) {
    EXPECT_NEAR(c.r, want.r, 1e-6) << what;
    EXPECT_NEAR(c.g, want.g, 1e-6) << what;
    EXPECT_NEAR(c.b, want.b, 1e-6) << what;
    EXPECT_NEAR(c.a, want.a, 1e-6) << what;
}

TEST(HtmlColor, ParsesBytesOutOf255AndRejectsMalformedText) {
    Color c;
    ASSERT_TRUE(parseHtmlColor("#DDDDDDAB", c));
    expectColor(c, kGrey, "#DDDDDDAB");
    EXPECT_NEAR(c.a, 0.6706f, 1e-4);
    ASSERT_TRUE(parseHtmlColor("#ff0000", c));
    expectColor(c, kRed, "#ff0000");  // no alpha: opaque
    // The bad texts are a missing #, 7 digits, a letter that isn't hexadecimal, an empty text, a
    // lone # and 10 digits.
    for (const char* bad : {"DDDDDDAB", "#DDDDDDA", "#GGDDDDAB", "", "#", "#DDDDDDABCC"}) {
        // A failed parse must leave the caller's colour as it was, so it starts with values that
        // no parse here would give.
        Color keep{0.1f, 0.2f, 0.3f, 0.4f};
        EXPECT_FALSE(parseHtmlColor(bad, keep)) << bad;
        expectColor(keep, {0.1f, 0.2f, 0.3f, 0.4f}, bad);
    }
}

// Builds a camera, a crosshair with two marks and two extra marks, and one box as the target. The
// camera never moves; the tests change the box's tag or position and then run frames, so what the
// centre ray meets is the only thing that differs.
class CrosshairTest : public ArmouryTest {
protected:
    CrosshairTest() {
        GameObject& cam = engine().createObject("Camera");
        camera = &cam.addComponent<Camera>();  // at the origin, looking along +z

        // Stays inactive until all its references are set, so the controller first wakes with its
        // camera, input and marks in place.
        GameObject& o = dormant("Crosshair");
        own = &o.addComponent<Image>();
        anim = &o.addComponent<Animator>();
        anim->bools = {"Walk"};
        anim->triggers = {"shoot"};
        crosshair = &o.addComponent<CrosshairCOntroller>();
        crosshair->Cam = camera;
        crosshair->controller = &cam.addComponent<FpsInput>();
        for (int i = 0; i < 2; ++i) {
            GameObject& mark = engine().createObject("Mark " + std::to_string(i), &o);
            marks.push_back(&mark.addComponent<Image>());
            crosshair->crosshairobj.push_back(&mark);
            GameObject& extra = engine().createObject("Extra " + std::to_string(i), &o);
            extras.push_back(&extra.addComponent<Image>());
            crosshair->shootcrosshairobj.push_back(&extra);
        }
        target = &box("Target", {0, 0, 10}, {1, 1, 1});
        o.setActive(true);
    }
    // The input state is shared by all tests, so movement set by one must not carry over into the
    // next.
    ~CrosshairTest() override { input() = InputState{}; }

    // Puts the target under the centre with that tag, or moves it out of the way (empty sky).
    void aimAt(const std::string& tag) {
        target->setTag(tag);
        target->transform().setPosition({0, 0, 10});
    }
    // The box is 1 unit wide, so at x = 50 it is far from the ray along x = 0 and the ray meets
    // nothing.
    void aimAtSky() { target->transform().setPosition({50, 0, 10}); }

    // Checks the whole on-target look and records each part that differs as a failure under the
    // caller's label. The result lets a test stop with an ASSERT when later steps depend on this
    // look.
    bool onTarget(const std::string& what) {
        bool ok = crosshair->shoot;
        for (auto* m : marks) {
            ok = ok && m->color == kRed;
            expectColor(m->color, kRed, what);
        }
        for (auto* e : extras) {
            ok = ok && e->gameObject().activeSelf();
            EXPECT_TRUE(e->gameObject().activeSelf()) << what;
        }
        return ok;
    }
    // The result covers the shoot flag and the extra marks; a wrong colour is recorded as a
    // failure by `expectColor` but doesn't change the result.
    bool idle(const std::string& what) {
        bool ok = !crosshair->shoot;
        for (auto* m : marks) expectColor(m->color, kGrey, what);
        for (auto* e : extras) {
            ok = ok && !e->gameObject().activeSelf();
            EXPECT_FALSE(e->gameObject().activeSelf()) << what;
        }
        return ok;
    }

    Camera* camera = nullptr;
    Image* own = nullptr;
    Animator* anim = nullptr;
    CrosshairCOntroller* crosshair = nullptr;
    std::vector<Image*> marks, extras;
    GameObject* target = nullptr;
};

// One frame after each change has to be enough. The matching tags come first, so the first tag
// that doesn't match also has to clear the red left by the row before it.
TEST_F(CrosshairTest, BodyPartTagsTurnItRedInTheSameFrameAndOnlyExactTagsCount) {
    const struct {
        const char* tag;
        bool red;
    } cases[] = {{"HeadShot", true}, {"Flesh", true},    {"HitBox", true},   {"headshot", false},
                 {"flesh", false},   {"HITBOX", false},  {"Untagged", false}, {"Player", false}};
    for (const auto& c : cases) {
        aimAt(c.tag);
        engine().runFrame(1 / 60.f);
        if (c.red) {
            EXPECT_TRUE(onTarget(c.tag)) << c.tag;
            // The trigger is set on every frame on target; the controller plays it at once.
            EXPECT_TRUE(anim->getTrigger("shoot") || anim->state() == "shoot") << c.tag;
        } else {
            EXPECT_TRUE(idle(c.tag)) << c.tag;
        }
        EXPECT_EQ(CrosshairCOntroller::instance.get(), crosshair);
    }
}

// What the ray meets has three outcomes: a body part sets the look, any other shape clears it, and
// nothing at all leaves it alone. Half a second of sky after a head therefore stays red, and the
// same sky after a wall stays grey.
TEST_F(CrosshairTest, EmptySkyKeepsTheLastLookAndAWallClearsItAtOnce) {
    aimAtSky();
    engine().runFrame(1 / 60.f);
    EXPECT_TRUE(idle("sky at the start"));  // starts off target

    aimAt("HeadShot");
    engine().runFrame(1 / 60.f);
    ASSERT_TRUE(onTarget("head"));
    aimAtSky();
    runFor(0.5);
    EXPECT_TRUE(onTarget("sky after a head"));
    EXPECT_TRUE(anim->getTrigger("shoot") || anim->state() == "shoot");

    aimAt("Untagged");  // a wall
    engine().runFrame(1 / 60.f);
    EXPECT_TRUE(idle("wall"));
    aimAtSky();
    runFor(0.5);
    EXPECT_TRUE(idle("sky after a wall"));
    EXPECT_EQ(anim->state(), "Idle");
}

TEST_F(CrosshairTest, TheFirstShapeAlongTheRayDecides) {
    // At z = 5 it stands between the camera and the target at 10, so the ray meets it before the
    // body part behind.
    box("Cover", {0, 0, 5}, {2, 2, 0.2f});
    aimAt("Flesh");
    engine().runFrame(1 / 60.f);
    EXPECT_TRUE(idle("fighter behind cover"));
}

TEST_F(CrosshairTest, AnyMovementInputSetsWalkAndNoneClearsIt) {
    // The tiny 0.001 shows that there is no dead zone. Each zero comes straight after a movement,
    // so `Walk` has to be cleared and not just never set.
    for (const Vec2 move : {Vec2{0.001f, 0}, Vec2{0, -1}, Vec2{0, 0}, Vec2{0.6f, 0.6f}, Vec2{0, 0}}) {
        input().move = move;
        engine().runFrame(1 / 60.f);
        EXPECT_EQ(anim->getBool("Walk"), glm::length(move) > 0) << move.x << "," << move.y;
    }
}

// The crosshair's own image acts as the master switch, but in two ways: the marks are deactivated
// as objects, while the extra marks keep their active state and only their images go off. Enabling
// the image again brings both back within one frame.
TEST_F(CrosshairTest, WithItsOwnImageDisabledNothingOfItShows) {
    aimAt("HitBox");
    own->setEnabled(false);
    engine().runFrame(1 / 60.f);
    for (auto* m : marks) EXPECT_FALSE(m->gameObject().activeSelf());
    // Still on target: the extra marks are activated, but their images are off.
    for (auto* e : extras) {
        EXPECT_TRUE(e->gameObject().activeSelf());
        EXPECT_FALSE(e->enabled());
    }
    own->setEnabled(true);
    engine().runFrame(1 / 60.f);
    for (auto* m : marks) EXPECT_TRUE(m->gameObject().activeSelf());
    for (auto* e : extras) EXPECT_TRUE(e->enabled());
}

// The target is under the centre all along, so only the inactive object keeps `shoot` false. One
// frame after it is activated the look is right, with no need to aim again.
TEST_F(CrosshairTest, AnInactiveCrosshairDoesNothing) {
    aimAt("HeadShot");
    crosshair->gameObject().setActive(false);
    runFor(0.2);
    EXPECT_FALSE(crosshair->shoot);
    crosshair->gameObject().setActive(true);
    engine().runFrame(1 / 60.f);
    EXPECT_TRUE(onTarget("shown again"));
}

}  // namespace
}  // namespace sf::test
