#pragma once
// The HUD behaviours run frame by frame, with made-up clips and no scene content.
#include "support/test_world.h"

namespace sf::test {

class HudTest : public ::testing::Test, public TestWorld {};

}  // namespace sf::test
