// Small feedback tools: the marker that grows while a counted body stands in its volume, the
// pulsing highlight with its bobbing arrow, and the object that holds one world orientation.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/TweenManager.h"
#include "game/common/LookAtCamera.h"
#include "game/common/ObjectScaler.h"
#include "game/common/ScaleAnimator.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

// Checks the feedback tools by stepping a test world for set times and reading the scales, heights
// and rotations they produce. For the scaler, the fixture builds a zone with a marker and four
// bodies, and the tests call its trigger handlers directly, so the outcome depends on the order of
// those calls and not on the physics. The animator is started, sampled over its cycle and stopped,
// and must leave no tween behind. The rotation test turns a parent and checks that the child does
// not follow.
constexpr int kCharacterLayer = 8;
constexpr int kEnemyLayer = 9;

class ObjectScalerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.scene().Build([&] {
            GameObject* zone = world.Create("DeployZone");
            marker = &world.Create("Marker", zone)->transform();
            // A base scale other than 1 tells multiplying from adding: 2 times the amount 1.5 is
            // 3, while a sum would give 3.5.
            marker->SetLocalScale({2, 2, 2});
            volume = zone->AddComponent<SphereCollider>();
            volume->SetIsTrigger(true);
            scaler = zone->AddComponent<ObjectScaler>();
            scaler->SetObjectToScale(marker);
            scaler->SetScaleAmount(1.5f);
            scaler->SetCheckLayer(LayerMask::Of(kCharacterLayer));
            first = Body("Character", kCharacterLayer, false);
            second = Body("Assistant", kCharacterLayer, false);
            enemy = Body("Enemy", kEnemyLayer, false);
            // On the counted layer but a trigger, so the layer mask alone would let it through.
            sense = Body("CharacterVolume", kCharacterLayer, true);
        });
    }
    SphereCollider* Body(const char* name, int layer, bool trigger) {
        GameObject* obj = world.Create(name);
        obj->SetLayer(layer);
        obj->transform().SetPosition({50, 0, 50});  // far away: only the test's calls count
        auto* c = obj->AddComponent<SphereCollider>();
        c->SetIsTrigger(trigger);
        return c;
    }
    // 0.3 s outlasts the quarter-second animation, so the value read is the final one.
    float ScaleAfterAnimation() {
        world.StepSeconds(0.3f);
        return marker->localScale().x;
    }
    // Calls the handler as the physics would, with the zone's own volume first and the visiting
    // collider second.
    void Enter(Collider* c) { scaler->OnTriggerEnter(*volume, *c); }
    void Exit(Collider* c) { scaler->OnTriggerExit(*volume, *c); }

    TestWorld world;
    Transform* marker = nullptr;
    SphereCollider* volume = nullptr;
    ObjectScaler* scaler = nullptr;
    SphereCollider *first = nullptr, *second = nullptr, *enemy = nullptr, *sense = nullptr;
};

TEST_F(ObjectScalerTest, ACountedBodyGrowsItAndTheFirstCountedBodyToLeaveShrinksIt) {
    Enter(enemy);
    EXPECT_FALSE(scaler->IsOccupied());
    EXPECT_FLOAT_EQ(ScaleAfterAnimation(), 2);

    Enter(first);
    EXPECT_TRUE(scaler->IsOccupied());
    // Stops partway through the growth, which shows that the scale is animated and does not jump
    // from 2 to 3.
    world.StepSeconds(0.1f);
    EXPECT_GT(marker->localScale().x, 2);
    EXPECT_LT(marker->localScale().x, 3);  // growing over a quarter second
    EXPECT_FLOAT_EQ(ScaleAfterAnimation(), 3);
    EXPECT_FLOAT_EQ(marker->localScale().y, 3);

    // Occupancy is one flag and not a count of bodies, so this entry leaves nothing that a later
    // exit would have to balance.
    Enter(second);  // ignored while occupied
    Exit(enemy);    // not counted
    EXPECT_TRUE(scaler->IsOccupied());
    EXPECT_FLOAT_EQ(ScaleAfterAnimation(), 3);

    Exit(second);  // the one that was ignored still frees it
    EXPECT_FALSE(scaler->IsOccupied());
    EXPECT_FLOAT_EQ(ScaleAfterAnimation(), 2);
}

TEST_F(ObjectScalerTest, AnotherTriggerVolumeIsNoBody) {
    Enter(sense);
    EXPECT_FALSE(scaler->IsOccupied());
    // Occupies the zone with a real body, so that the trigger's exit has a state it could wrongly
    // clear.
    Enter(first);
    Exit(sense);  // the character's own sensing volume leaving first must not shrink it
    EXPECT_TRUE(scaler->IsOccupied());
    EXPECT_FLOAT_EQ(ScaleAfterAnimation(), 3);
}

TEST(ScaleAnimatorTest, APulseAndABobRunUntilStoppedAndNothingLoopsAfterwards) {
    TestWorld world;
    Transform* highlight = nullptr;
    Transform* arrow = nullptr;
    ScaleAnimator* animator = nullptr;
    world.scene().Build([&] {
        GameObject* obj = world.Create("UpgradeSpot");
        highlight = &world.Create("Highlight", obj)->transform();
        highlight->SetLocalScale({2, 2, 2});
        arrow = &world.Create("Arrow", obj)->transform();
        arrow->SetPosition({0, 3, 0});
        animator = obj->AddComponent<ScaleAnimator>();
        animator->SetObjectToAnimate(highlight);
        animator->SetArrow(arrow);
    });
    EXPECT_EQ(arrow->localScale(), (Vec3{0, 0, 0}));  // hidden until started
    // The number of tweens running before the start; the last check compares with it to catch a
    // loop left alive.
    const int idle = world.scene().tweens().ActiveCount();

    animator->StartAnimateScale();
    world.StepSeconds(0.4f);  // one half-cycle: the pulse is at its low point
    // The low point lies 0.1 under the base scale of 2, and a whole pulse takes 0.8 s.
    EXPECT_NEAR(highlight->localScale().x, 1.9f, 1e-3);
    EXPECT_FLOAT_EQ(arrow->localScale().x, 1);
    world.StepSeconds(0.4f);  // and back
    EXPECT_NEAR(highlight->localScale().x, 2, 1e-3);
    // Start values outside the arrow's range of 3 to 4.2, so the first sample replaces both.
    float highest = 0, lowest = 100;
    for (int i = 0; i < 180; ++i) {  // three seconds of bobbing
        world.Step();
        highest = std::max(highest, arrow->position().y);
        lowest = std::min(lowest, arrow->position().y);
    }
    // The arrow rises 1.2 above its start at 3. Sampling once per step can miss the exact peak,
    // hence the wider tolerance.
    EXPECT_NEAR(highest, 4.2f, 1e-2);
    EXPECT_NEAR(lowest, 3, 1e-2);
    EXPECT_TRUE(animator->IsPulsing());
    EXPECT_TRUE(animator->IsBobbing());

    animator->StopAnimateScale();
    // Bobbing ends with the call itself, while the highlight and the arrow still need time to
    // return to their resting scales.
    EXPECT_FALSE(animator->IsBobbing());
    world.StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(highlight->localScale().x, 2);
    EXPECT_EQ(arrow->localScale(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(animator->IsPulsing());
    EXPECT_EQ(world.scene().tweens().ActiveCount(), idle);
}

TEST(ScaleAnimatorTest, WorksWithoutTheOptionalParts) {
    TestWorld world;
    ScaleAnimator* animator = nullptr;
    // Neither an object to animate nor an arrow is set, so starting and stopping must both cope
    // with the missing parts.
    world.scene().Build([&] { animator = world.Create("Empty")->AddComponent<ScaleAnimator>(); });
    animator->StartAnimateScale();
    world.Step(5);
    animator->StopAnimateScale();
    // Gives any closing animation time to run out before the flags are read.
    world.Step(30);
    EXPECT_FALSE(animator->IsPulsing());
    EXPECT_FALSE(animator->IsBobbing());
}

TEST(LookAtCameraTest, TheObjectKeepsItsWorldRotationWhileItsParentTurns) {
    TestWorld world;
    GameObject* parent = world.Create("Cannon");
    Transform* label = nullptr;
    world.scene().Build([&] {
        GameObject* obj = world.Create("Label", parent);
        label = &obj->transform();
        obj->AddComponent<LookAtCamera>()->SetRotationShift({50, 0, 0});
    });
    // No camera is created in this test: the expected rotation comes from the shift alone.
    const Quat held = Quat::Euler(50, 0, 0);
    for (float yaw : {0.0f, 90.0f, 200.0f}) {
        // Yaw and roll both change what the child would inherit, so the label has to be turned
        // back in every step.
        parent->transform().SetEulerAngles({0, yaw, 10});
        world.Step();
        EXPECT_LT(Quat::Angle(label->rotation(), held), 1e-2f) << yaw;
    }
}

}  // namespace
}  // namespace sf
