// Trigger enter/exit and collision-enter callbacks: delivered after physics steps only, to both
// objects (and to a body's object for a collider on its child), with the other object.
#include <glm/gtc/quaternion.hpp>

#include "physics_fixture.h"

namespace sf::test {
namespace {

using Names = std::vector<std::string>;

class Callbacks : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        zone_ = &box("zone", {0, 0, 0}, {2, 2, 2});
        zone_->getComponent<BoxCollider>()->setIsTrigger(true);
        zoneLog_ = &zone_->addComponent<CallbackRecorder>();
        // The player: a kinematic body whose collider sits on a child object.
        player_ = &engine().createObject("player");
        player_->transform().setPosition({10, 0, 0});
        body(*player_, true);
        playerLog_ = &player_->addComponent<CallbackRecorder>();
        feet_ = &sphere("feet", {10, 0, 0}, 0.5f, player_);
        feetLog_ = &feet_->addComponent<CallbackRecorder>();
    }
    GameObject *zone_ = nullptr, *player_ = nullptr, *feet_ = nullptr;
    CallbackRecorder *zoneLog_ = nullptr, *playerLog_ = nullptr, *feetLog_ = nullptr;
};

TEST_F(Callbacks, TriggersReportEnterAndExitAfterAStepToBothSides) {
    frames(3);
    EXPECT_TRUE(zoneLog_->entered.empty());

    player_->transform().setPosition({1.2f, 0, 0});  // the sphere reaches 0.7: inside the zone's face at 1
    EXPECT_TRUE(zoneLog_->entered.empty());          // nothing before a physics step
    engine().time().timeScale = 0;
    frames(5);
    EXPECT_TRUE(zoneLog_->entered.empty());          // and no steps while the game is paused
    engine().time().timeScale = 1;
    frames(2);
    EXPECT_EQ(zoneLog_->entered, Names{"feet"});
    EXPECT_EQ(feetLog_->entered, Names{"zone"});
    EXPECT_EQ(playerLog_->entered, Names{"zone"});   // the body's object hears about its child's collider
    frames(5);
    EXPECT_EQ(zoneLog_->entered.size(), 1u);         // staying inside is not a new entry
    EXPECT_TRUE(zoneLog_->exited.empty());

    player_->transform().setPosition({10, 0, 0});
    frames(2);
    EXPECT_EQ(zoneLog_->exited, Names{"feet"});
    EXPECT_EQ(feetLog_->exited, Names{"zone"});
    EXPECT_EQ(playerLog_->exited, Names{"zone"});
}

TEST_F(Callbacks, OverlappingBoundingBoxesAloneDoNotEnter) {
    // Turned 45 degrees the zone is a diamond; (1.2, 1.2) is inside its bounding box, 0.7 outside it.
    zone_->transform().setRotation(glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0)));
    feet_->getComponent<SphereCollider>()->setRadius(0.2f);
    player_->transform().setPosition({1.2f, 0, 1.2f});
    frames(3);
    EXPECT_TRUE(zoneLog_->entered.empty());
    player_->transform().setPosition({0.6f, 0, 0.6f});
    frames(2);
    EXPECT_EQ(zoneLog_->entered, Names{"feet"});
}

TEST_F(Callbacks, LevelGeometryInsideATriggerNeverReports) {
    box("crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    frames(5);
    EXPECT_TRUE(zoneLog_->entered.empty());
}

TEST_F(Callbacks, ADisabledTriggerStopsReportingAndEntersAgainWhenBack) {
    player_->transform().setPosition({0, 0, 0});
    frames(2);
    ASSERT_EQ(zoneLog_->entered.size(), 1u);
    zone_->setActive(false);
    frames(2);
    zone_->setActive(true);
    frames(2);
    EXPECT_EQ(feetLog_->entered, (Names{"zone", "zone"}));
}

TEST_F(Callbacks, AFallingBodyReportsOneCollisionEnterWithTheFloor) {
    GameObject& floor = box("floor", {0, -20, 0}, {10, 1, 10});
    auto& floorLog = floor.addComponent<CallbackRecorder>();
    GameObject& ball = sphere("ball", {0, -18, 0}, 0.5f);
    auto& ballLog = ball.addComponent<CallbackRecorder>();
    body(ball);
    frames(90);
    EXPECT_EQ(ballLog.collided, Names{"floor"});
    EXPECT_EQ(floorLog.collided, Names{"ball"});
    EXPECT_NEAR(ball.transform().position().y, -19.0f, 0.05f);  // resting on the floor's top at -19.5
}

// A ball dropped onto a resting one on another layer: the collision matrix decides whether it
// lands on it or falls through to the floor, read from the layers as they are at each step.
TEST_F(Callbacks, TheCollisionMatrixKeepsApartTheLayersItIsToldTo) {
    constexpr int kLower = 5, kUpper = 6;
    world().setLayersCollide(kLower, kUpper, false);
    EXPECT_FALSE(world().layersCollide(kUpper, kLower));
    EXPECT_TRUE(world().layersCollide(kLower, kLower));
    box("floor", {0, -20, 0}, {10, 1, 10});
    GameObject& lower = sphere("lower", {0, -19, 0}, 0.5f);
    lower.setLayer(kLower);
    body(lower, true);
    GameObject& upper = sphere("upper", {0, -16, 0}, 0.5f);
    upper.setLayer(kUpper);
    auto& upperLog = upper.addComponent<CallbackRecorder>();
    body(upper);
    frames(90);
    EXPECT_EQ(upperLog.collided, Names{"floor"});
    EXPECT_NEAR(upper.transform().position().y, -19.0f, 0.05f);  // through the other ball

    upper.transform().setPosition({0, -16, 0});
    upper.setLayer(kLower);  // now one the matrix lets meet
    frames(90);
    EXPECT_NEAR(upper.transform().position().y, -18.0f, 0.05f);  // resting on the other ball
}

}  // namespace
}  // namespace sf::test
