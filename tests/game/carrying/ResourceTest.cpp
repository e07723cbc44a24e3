// An item's landing squash.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/cannons/Cannon.h"
#include "game/carrying/Resource.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

// Starts the squash on an item with unequal scales and samples it over 12 steps, a fifth of a
// second. The height must go from 2 to 1 by the sixth step and back to 2, while x and z keep their
// values at each step.
TEST(ResourceTest, SpringUpHalvesTheHeightAndComesBackInAFifthOfASecond) {
    TestWorld world;
    auto* item = world.Create("item")->AddComponent<Cannon>();
    item->transform().SetLocalScale({3, 2, 4});
    item->SpringUp();
    float lowest = 2;
    for (int i = 0; i < 12; ++i) {
        world.Step();
        lowest = std::min(lowest, item->transform().localScale().y);
        EXPECT_EQ(item->transform().localScale().x, 3);
        EXPECT_EQ(item->transform().localScale().z, 4);
        if (i == 5) {
            EXPECT_NEAR(item->transform().localScale().y, 1, 0.02f) << "at 0.1 s";
        }
    }
    EXPECT_NEAR(lowest, 1, 0.02f);
    EXPECT_NEAR(item->transform().localScale().y, 2, 1e-4);
}

}  // namespace
}  // namespace sf
