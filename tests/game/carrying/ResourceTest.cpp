// An item's landing squash, and the temporary source that hands out cannons last first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/cannons/Cannon.h"
#include "game/carrying/Resource.h"
#include "game/carrying/TempSource.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

// Checks two small pieces of carrying: the squash an item plays on its height, followed frame by
// frame, and a source that fills its spawn points with cannons while the scene is built and gives
// them out in reverse order.
TEST(ResourceTest, SpringUpHalvesTheHeightAndComesBackInAFifthOfASecond) {
    TestWorld world;
    auto* item = world.Create("item")->AddComponent<Cannon>();
    item->transform().SetLocalScale({3, 2, 4});
    item->SpringUp();
    float lowest = 2;
    // Twelve steps of 1/60 s make up the 0.2 s, and i == 5 is the end of the sixth, the halfway
    // point where the height is lowest.
    for (int i = 0; i < 12; ++i) {
        world.Step();
        lowest = std::min(lowest, item->transform().localScale().y);
        // Exact comparison: the squash must leave width and depth untouched.
        EXPECT_EQ(item->transform().localScale().x, 3);
        EXPECT_EQ(item->transform().localScale().z, 4);
        if (i == 5) {
            EXPECT_NEAR(item->transform().localScale().y, 1, 0.02f) << "at 0.1 s";
        }
    }
    EXPECT_NEAR(lowest, 1, 0.02f);
    EXPECT_NEAR(item->transform().localScale().y, 2, 1e-4);
}

TEST(TempSourceTest, MakesOneCannonPerSpawnPointAndHandsOutTheLastFirst) {
    TestWorld world;
    Template cannonTemplate{"Cannon", [](GameObject& root) { root.AddComponent<Cannon>(); }};
    TempSource* source = nullptr;
    std::vector<Transform*> points;
    world.scene().Build([&] {
        GameObject* go = world.Create("TempSource");
        for (int i = 0; i < 3; ++i) points.push_back(&world.Create("spawn" + std::to_string(i), go)->transform());
        source = go->AddComponent<TempSource>();
        // Template and points are set inside Build, so they are in place when the cannons are
        // made.
        source->SetCannonTemplate(cannonTemplate);
        source->SetSpawnPoints(points);
    });
    // The cannons are there as soon as Build returns, without a step.
    ASSERT_EQ(source->Count(), 3);
    for (int i = 2; i >= 0; --i) {
        Cannon* c = source->GetResource();
        ASSERT_NE(c, nullptr);
        // A cannon is handed out still parented to its spawn point, which shows which point it
        // came from.
        EXPECT_EQ(c->transform().parent(), points[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(source->Count(), 0);
}

}  // namespace
}  // namespace sf
