// The pointer arrow: it pops up 3 above its target and bobs between 3 and 4 there, stops where it
// is when taken away (no earlier bob pulls it back to an old target), and lays its ground marker
// at a place.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/tutorial/PointArrow.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

// Checks the pointer arrow and its ground marker in a small built scene. The kit makes a root with
// the arrow and the marker as its children, and a separate target for them to point at. Each test
// calls the pointer, steps the world's clock, then reads positions and scales, since scale is what
// shows or hides both parts. The kit holds plain pointers to objects created in the world, so each
// test declares the world first.
struct ArrowKit {
    explicit ArrowKit(TestWorld& world) {
        world.scene().Build([&] {
            GameObject* root = world.Create("PointArrow");
            arrow = &world.Create("Arrow", root)->transform();
            place = &world.Create("Place", root)->transform();
            pointer = root->AddComponent<PointArrow>();
            pointer->SetArrow(arrow);
            pointer->SetPlace(place);
            target = &world.Create("Target")->transform();
            // With the ground at y 0, the arrow's world height equals its height above the target.
            // The unequal, non-zero x and z expose an arrow left at the origin.
            target->SetPosition({4, 0, -2});
        });
    }
    PointArrow* pointer = nullptr;
    Transform* arrow = nullptr;
    Transform* place = nullptr;
    Transform* target = nullptr;
};

TEST(PointArrowTest, BothStartShrunkToNothing) {
    TestWorld world;
    ArrowKit kit(world);
    EXPECT_EQ(kit.arrow->localScale(), Vec3::Zero());
    EXPECT_EQ(kit.place->localScale(), Vec3::Zero());
}

TEST(PointArrowTest, OverATargetOnTheGroundItGrowsInAQuarterSecondAndBobsBetweenThreeAndFour) {
    TestWorld world;
    ArrowKit kit(world);
    kit.pointer->Spawn(*kit.target);
    // Read before any step, so Spawn itself must set the height rather than the first bob frame.
    EXPECT_NEAR(kit.arrow->position().y, 3, 1e-5f);
    world.StepSeconds(0.1f);
    // At 0.1 s of the quarter second the scale must be strictly between its ends; the loose bounds
    // leave the easing curve free.
    EXPECT_GT(kit.arrow->localScale().x, 0.05f);
    EXPECT_LT(kit.arrow->localScale().x, 0.95f);
    world.StepSeconds(0.2f);
    EXPECT_NEAR(kit.arrow->localScale().x, 1, 1e-5f);

    // Both start outside the possible range, so the first sample replaces them.
    float low = 100, high = -100;
    for (int frame = 0; frame < 180; ++frame) {  // three seconds: more than three bobs
        world.Step();
        const Vec3 at = kit.arrow->position();
        EXPECT_NEAR(at.x, 4, 1e-5f);
        EXPECT_NEAR(at.z, -2, 1e-5f);
        low = std::min(low, at.y);
        high = std::max(high, at.y);
    }
    // These two bounds alone would pass for an arrow frozen at 3; the next two prove it travels.
    // Their 0.05 slack allows for frames that miss the exact turning point.
    EXPECT_GE(low, 3 - 1e-4f);
    EXPECT_LE(high, 4 + 1e-4f);
    EXPECT_LT(low, 3.05f) << "down to 3";
    EXPECT_GT(high, 3.95f) << "up to 4";

    // It stays where it was put: a target that moves on leaves it behind.
    kit.target->SetPosition({-6, 0, 5});
    world.StepSeconds(0.5f);
    EXPECT_NEAR(kit.arrow->position().x, 4, 1e-5f);
}

TEST(PointArrowTest, DespawnMidBobKeepsTheHeightAndShrinksAway) {
    TestWorld world;
    ArrowKit kit(world);
    kit.pointer->Spawn(*kit.target);
    world.StepSeconds(0.7f);  // on its way down from 4
    const float height = kit.arrow->position().y;
    // The height must be clear of both ends, or a bob still running could go unnoticed below.
    ASSERT_GT(height, 3.2f);
    ASSERT_LT(height, 3.9f);
    kit.pointer->Despawn();
    EXPECT_FALSE(kit.pointer->IsBobbing());
    world.StepSeconds(0.12f);
    EXPECT_NEAR(kit.arrow->position().y, height, 1e-5f);
    EXPECT_LT(kit.arrow->localScale().x, 0.95f);
    world.StepSeconds(0.2f);
    EXPECT_NEAR(kit.arrow->localScale().x, 0, 1e-5f);
    EXPECT_NEAR(kit.arrow->position().y, height, 1e-5f);
}

TEST(PointArrowTest, ASpawnOverAnotherTargetStaysThereWhateverBobRanBefore) {
    TestWorld world;
    ArrowKit kit(world);
    Transform* second = nullptr;
    world.scene().Build([&] {
        second = &world.Create("Second")->transform();
        // At y 1 the bob runs from 4 to 5, so an old bob over the first target, from 3 to 4, would
        // pull the arrow below the allowed low.
        second->SetPosition({-5, 1, 7});
    });
    struct Case {
        const char* name;
        bool despawnFirst;
    };
    // Both cases share one kit, so the second begins with the arrow left over the second target by
    // the first.
    for (const Case c : {Case{"taken away first", true}, Case{"spawned straight over it", false}}) {
        kit.pointer->Spawn(*kit.target);
        world.StepSeconds(0.3f);  // the first bob on its way up
        if (c.despawnFirst) {
            kit.pointer->Despawn();
            world.StepSeconds(0.3f);
        }
        kit.pointer->Spawn(*second);
        float low = 100, high = -100;
        for (int frame = 0; frame < 120; ++frame) {  // two seconds: both bobs would have turned
            world.Step();
            const Vec3 at = kit.arrow->position();
            // Asserting here ends the test at the first stray frame instead of reporting up to 120
            // of them.
            ASSERT_NEAR(at.x, -5, 1e-4f) << c.name << ", frame " << frame;
            ASSERT_NEAR(at.z, 7, 1e-4f) << c.name << ", frame " << frame;
            low = std::min(low, at.y);
            high = std::max(high, at.y);
        }
        EXPECT_GE(low, 4 - 1e-4f) << c.name;
        EXPECT_LE(high, 5 + 1e-4f) << c.name;
        EXPECT_GT(high, 4.9f) << c.name << ": it bobs";
        kit.pointer->Despawn();
        EXPECT_FALSE(kit.pointer->IsBobbing()) << c.name;
        const float height = kit.arrow->position().y;
        // Half a second is long enough for a bob left over from either Spawn to change the height.
        world.StepSeconds(0.5f);
        EXPECT_NEAR(kit.arrow->position().y, height, 1e-5f) << c.name << ": no bob left running";
    }
}

TEST(PointArrowTest, ThePlaceMarkerLiesAtItsTargetAndGoesAgain) {
    TestWorld world;
    ArrowKit kit(world);
    kit.pointer->ShowPlace(*kit.target);
    // The marker takes the target's exact position at once, without the arrow's offset of 3.
    EXPECT_EQ(kit.place->position(), kit.target->position());
    world.StepSeconds(0.3f);
    EXPECT_NEAR(kit.place->localScale().x, 1, 1e-5f);
    EXPECT_EQ(kit.arrow->localScale(), Vec3::Zero()) << "the arrow is not shown with it";
    kit.pointer->HidePlace();
    world.StepSeconds(0.3f);
    EXPECT_NEAR(kit.place->localScale().x, 0, 1e-5f);
}

}  // namespace
}  // namespace sf
