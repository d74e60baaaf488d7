#pragma once
// The crosshair and the in-level armoury run frame by frame against shapes built in code.
#include "support/test_world.h"

namespace sf::test {

class ArmouryTest : public ::testing::Test, public TestWorld {
protected:
    ArmouryTest() : TestWorld({.physics = true}) {}
};

}  // namespace sf::test
