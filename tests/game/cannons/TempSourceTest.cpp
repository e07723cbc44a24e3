// The temporary source that hands out cannons last first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/cannons/Cannon.h"
#include "game/cannons/TempSource.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

// Checks that the source is stocked as soon as Build returns, with no frame stepped, and empties
// one cannon per call. A cannon is recognised by its parent, since it still hangs under its spawn
// point when handed out: three points must come back as 2, 1, 0, after which the count is zero.
TEST(TempSourceTest, MakesOneCannonPerSpawnPointAndHandsOutTheLastFirst) {
    TestWorld world;
    Template cannonTemplate{"Cannon", [](GameObject& root) { root.AddComponent<Cannon>(); }};
    TempSource* source = nullptr;
    std::vector<Transform*> points;
    world.scene().Build([&] {
        GameObject* go = world.Create("TempSource");
        for (int i = 0; i < 3; ++i) points.push_back(&world.Create("spawn" + std::to_string(i), go)->transform());
        source = go->AddComponent<TempSource>();
        source->SetCannonTemplate(cannonTemplate);
        source->SetSpawnPoints(points);
    });
    ASSERT_EQ(source->Count(), 3);
    for (int i = 2; i >= 0; --i) {
        Cannon* c = source->GetResource();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->transform().parent(), points[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(source->Count(), 0);
}

}  // namespace
}  // namespace sf
