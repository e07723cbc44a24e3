// Buildings' looks shared by their shape: equal forts share one mesh (one instanced batch), a fort of
// another size or colour keeps its own, and a shared look lives exactly as long as a building
// (or its pending looks) holds it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/BuildingTemplates.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

using Look = BuildingTemplates::Look;

/// The body renderer of a building built from `data`.
MeshRenderer* Body(TestWorld& world, const LevelData::Building& data) {
    GameObject* root = world.scene().Instantiate(BuildingTemplates::Make(data), nullptr);
    return root->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>();
}

TEST(BuildingTemplatesTest, FortsOfOneSizeAndColourShareTheirLooksAndOthersDoNot) {
    TestWorld world;
    LevelData::Building a;
    a.name = "West";
    a.size = {6, 4, 4};
    LevelData::Building same = a;
    same.name = "East";
    same.position = {10, 0, 0};
    same.rotation = 90;  // turned and elsewhere: still the same shape
    LevelData::Building wider = a;
    wider.size = {7, 4, 4};
    LevelData::Building redder = a;
    redder.color = Color::Hex(0xc04030);

    MeshRenderer* west = Body(world, a);
    MeshRenderer* east = Body(world, same);
    EXPECT_EQ(west->mesh(), east->mesh());
    EXPECT_NE(Body(world, wider)->mesh(), west->mesh());
    EXPECT_NE(Body(world, redder)->mesh(), west->mesh());
    for (Look look : {Look::Damaged, Look::Destroyed})
        EXPECT_EQ(BuildingTemplates::MakeLook(look, a.size, a.color),
                  BuildingTemplates::MakeLook(look, same.size, same.color));
}

TEST(BuildingTemplatesTest, ASharedLookLivesWhileABuildingHoldsItAndIsBuiltAgainAfter) {
    TestWorld world;
    LevelData::Building a;
    a.name = "Keep";
    a.size = {5, 3.5f, 4};
    std::weak_ptr<Mesh> intact, damaged;
    GameObject* first = world.scene().Instantiate(BuildingTemplates::Make(a), nullptr);
    GameObject* second = world.scene().Instantiate(BuildingTemplates::Make(a), nullptr);
    intact = first->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>()->mesh();
    damaged = BuildingTemplates::MakeLook(Look::Damaged, a.size, a.color);
    const uint64_t intactId = intact.lock()->id();

    // The first fort goes: the second still draws with the shared look, untouched.
    world.scene().Destroy(first);
    world.Step(2);
    ASSERT_FALSE(intact.expired());
    ASSERT_FALSE(damaged.expired()) << "the second fort keeps its looks to come";
    EXPECT_EQ(BuildingTemplates::MakeLook(Look::Intact, a.size, a.color)->id(), intactId);
    EXPECT_GT(intact.lock()->triangleCount(), 0);

    // The last fort goes: its looks are freed, and a new fort builds them anew.
    world.scene().Destroy(second);
    world.Step(2);
    EXPECT_TRUE(intact.expired());
    EXPECT_TRUE(damaged.expired());
    MeshRenderer* next = Body(world, a);
    EXPECT_NE(next->mesh()->id(), intactId);
    EXPECT_GT(next->mesh()->triangleCount(), 0);
}

}  // namespace
}  // namespace sf
