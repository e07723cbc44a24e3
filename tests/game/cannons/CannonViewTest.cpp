// The view of one cannon level: the fold and the unfold (morph weights, parent scale, animation
// states, the completion one frame after the morph ends, none when switched off), the open
// look at once, turning to a target, muzzle choice and the recoil animator found on enable.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/cannons/CannonView.h"
#include "game/cannons/FirstLevelCannonAnimator.h"
#include "game/cannons/ThirdLevelCannonAnimator.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

constexpr float kFrame = TestWorld::kDt;

/// A view with three morph parts, a rescale parent, a rotation base, muzzles and a recoil animator.
class CannonViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.scene().Build([&] {
            viewObj = world.Create("View1");
            rescale = &world.Create("Scale", viewObj)->transform();
            base = &world.Create("RotationBase", &rescale->gameObject())->transform();
            barrel = &world.Create("Barrel", &base->gameObject())->transform();
            for (int i = 0; i < 3; ++i) muzzles.push_back(&world.Create("Muzzle", &barrel->gameObject())->transform());

            animator = viewObj->AddComponent<Animator>();
            animator->AddState("Idle");
            animator->AddState(CannonView::kUnfoldState);
            animator->AddState(CannonView::kFoldState);
            recoil = viewObj->AddComponent<ThirdLevelCannonAnimator>();
            recoil->SetBarrel(barrel);

            view = viewObj->AddComponent<CannonView>();
            view->SetCannonParts({0, 1, 2});
            view->SetRescaleParentTransform(rescale);
            view->SetRotationBase(base);
            view->SetAnimator(animator);
            view->SetBulletSpawnPoints(muzzles);
        });
        world.Step();
    }

    std::vector<float> Weights() const {
        return {animator->GetBlendShapeWeight(0, 0), animator->GetBlendShapeWeight(1, 0),
                animator->GetBlendShapeWeight(2, 0)};
    }

    TestWorld world;
    GameObject* viewObj = nullptr;
    Transform* rescale = nullptr;
    Transform* base = nullptr;
    Transform* barrel = nullptr;
    std::vector<Transform*> muzzles;
    Animator* animator = nullptr;
    ThirdLevelCannonAnimator* recoil = nullptr;
    CannonView* view = nullptr;
};

TEST_F(CannonViewTest, PlayBoxingShowsTheBoxPoseAndPutsTheBarrelBackToRest) {
    barrel->SetEulerAngles({0, 0, 130});
    view->PlayBoxing();
    EXPECT_TRUE(animator->IsInState("Box_Gan_Mirror"));
    EXPECT_LT(Quat::Angle(barrel->rotation(), Quat::Identity()), 1e-3f);
}

TEST_F(CannonViewTest, AFoldTakesOneSecondAndEndsAsAClosedBoxAtScaleOne) {
    view->SetScale({2, 2, 2});
    int completions = 0;
    view->PackCannon([&] { ++completions; });
    EXPECT_TRUE(animator->IsInState("Box_Gan_Mirror"));

    // Halfway the parts are half closed and the parent is between the two scales.
    world.StepSeconds(0.5f);
    for (float w : Weights()) EXPECT_NEAR(w, 50, 100 * 2 * kFrame);
    EXPECT_GT(rescale->localScale().x, 1);
    EXPECT_LT(rescale->localScale().x, 2);
    EXPECT_EQ(completions, 0);

    const float took = 0.5f + world.StepUntil([&] { return completions > 0; }, 2);
    EXPECT_NEAR(took, 1.0f, 2 * kFrame);
    EXPECT_EQ(completions, 1);
    for (float w : Weights()) EXPECT_FLOAT_EQ(w, 100);
    EXPECT_NEAR(rescale->localScale().x, 1, 1e-3);  // the scale tween ends within a frame of it

    world.StepSeconds(0.5f);
    EXPECT_EQ(completions, 1);  // the routine has ended
    EXPECT_EQ(rescale->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(CannonViewTest, AnUnfoldsCallbackComesOnlyAfterTheMorphHasReachedOpen) {
    view->PlayBoxing();
    for (int part = 0; part < 3; ++part) animator->SetBlendShapeWeight(part, 0, 100);
    rescale->SetLocalScale({1, 1, 1});

    int completions = 0;
    float weightAtCompletion = -1;
    view->UnpackCannon([&] {
        ++completions;
        weightAtCompletion = view->FoldWeight();
    });
    EXPECT_TRUE(animator->IsInState("Box_Gan"));
    world.StepSeconds(0.9f);
    EXPECT_EQ(completions, 0);

    const float took = 0.9f + world.StepUntil([&] { return completions > 0; }, 2);
    EXPECT_NEAR(took, 1.0f, 2 * kFrame);
    EXPECT_FLOAT_EQ(weightAtCompletion, 0);  // already open when the callback runs
    for (float w : Weights()) EXPECT_FLOAT_EQ(w, 0);
    world.StepSeconds(0.5f);
    EXPECT_EQ(rescale->localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(completions, 1);
}

TEST_F(CannonViewTest, SwitchingTheViewOffStopsTheMorphAndItsCompletion) {
    view->SetScale({2, 2, 2});
    int completions = 0;
    view->PackCannon([&] { ++completions; });
    world.StepSeconds(0.3f);
    viewObj->SetActive(false);
    world.StepSeconds(1.5f);
    viewObj->SetActive(true);
    world.StepSeconds(1.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(view->FoldWeight(), 50);  // frozen where it was switched off
}

TEST_F(CannonViewTest, SetScaleShowsAFreshViewFullyOpenAtOnce) {
    view->PlayBoxing();
    for (int part = 0; part < 3; ++part) animator->SetBlendShapeWeight(part, 0, 100);
    rescale->SetLocalScale({1, 1, 1});

    view->SetScale({2, 2, 2});  // no frame runs in between
    EXPECT_EQ(rescale->localScale(), (Vec3{2, 2, 2}));
    for (float w : Weights()) EXPECT_FLOAT_EQ(w, 0);
}

TEST_F(CannonViewTest, RotateTurnsTheBaseToFaceTheWorldPointThenCallsBack) {
    viewObj->transform().SetPosition({3, 0, 3});
    const Vec3 target{3 + 10, 0, 3};  // straight to the right of the base
    int calls = 0;
    view->Rotate(target, 0.1f, [&] { ++calls; });
    world.Step(3);
    EXPECT_EQ(calls, 0);
    const float took = 3 * kFrame + world.StepUntil([&] { return calls > 0; }, 1);
    EXPECT_NEAR(took, 0.1f, 2 * kFrame);
    const Vec3 facing = base->forward();
    EXPECT_NEAR(facing.x, 1, 1e-4);
    EXPECT_NEAR(facing.z, 0, 1e-4);

    // Without a callback the turn still happens.
    view->Rotate({3, 0, 3 - 10}, 0.1f, nullptr);
    world.StepSeconds(0.2f);
    EXPECT_NEAR(base->forward().z, -1, 1e-4);
    EXPECT_EQ(calls, 1);
}

TEST_F(CannonViewTest, MuzzlesAreDrawnUniformlyAndASingleMuzzleAlwaysFires) {
    int counts[3] = {};
    for (int i = 0; i < 3000; ++i) {
        Transform* m = view->GetBulletSpawnPoint();
        for (int k = 0; k < 3; ++k) counts[k] += m == muzzles[static_cast<size_t>(k)] ? 1 : 0;
    }
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(counts[k], 1000, 120) << k;

    view->SetBulletSpawnPoints({muzzles[1]});
    for (int i = 0; i < 50; ++i) EXPECT_EQ(view->GetBulletSpawnPoint(), muzzles[1]);

    // A view authored without muzzles fires from itself rather than from nowhere.
    view->SetBulletSpawnPoints({});
    EXPECT_EQ(view->GetBulletSpawnPoint(), &viewObj->transform());
}

TEST(CannonViewAnimatorTest, EachViewUsesTheRecoilOnItsOwnObjectFoundWhenEnabled) {
    TestWorld world;
    CannonView* first = nullptr;
    CannonView* third = nullptr;
    FirstLevelCannonAnimator* firstRecoil = nullptr;
    ThirdLevelCannonAnimator* thirdRecoil = nullptr;
    GameObject* root = world.Create("Cannon");
    GameObject* thirdObj = nullptr;
    world.scene().Build([&] {
        GameObject* firstObj = world.Create("View1", root);
        firstRecoil = firstObj->AddComponent<FirstLevelCannonAnimator>();
        first = firstObj->AddComponent<CannonView>();
        thirdObj = world.Create("View3", root);
        third = thirdObj->AddComponent<CannonView>();
        thirdObj->SetActive(false);
    });
    EXPECT_EQ(first->CannonAnimator(), firstRecoil);
    EXPECT_EQ(third->CannonAnimator(), nullptr);  // never enabled yet

    // The level's animator is added to the switched-off view; switching it on finds it.
    world.scene().Build([&] { thirdRecoil = thirdObj->AddComponent<ThirdLevelCannonAnimator>(); });
    thirdObj->SetActive(true);
    EXPECT_EQ(third->CannonAnimator(), thirdRecoil);
    EXPECT_EQ(first->CannonAnimator(), firstRecoil);
}

}  // namespace
}  // namespace sf
