// The recoil of each cannon level: the kick back and return of one barrel, of two barrels each
// from its own rest, a second shot during a running kick, and the third level's spin of two full
// turns with its shorter kick and its reset to the identity.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/cannons/FirstLevelCannonAnimator.h"
#include "game/cannons/SecondLevelCannonAnimator.h"
#include "game/cannons/ThirdLevelCannonAnimator.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

constexpr float kFrame = TestWorld::kDt;

/// The barrel's local z, frame by frame.
struct Track {
    std::vector<float> z;
    float Min() const { return *std::min_element(z.begin(), z.end()); }
    /// Seconds from the start to the first frame at the lowest point.
    float TimeOfMin() const {
        return static_cast<float>(std::min_element(z.begin(), z.end()) - z.begin() + 1) * kFrame;
    }
    /// Seconds from the start to the last frame on which z changed.
    float TimeOfLastChange() const {
        for (size_t i = z.size() - 1; i > 0; --i)
            if (z[i] != z[i - 1]) return static_cast<float>(i + 1) * kFrame;
        return 0;
    }
};

Track Record(TestWorld& world, const Transform& barrel, float seconds) {
    Track t;
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
        world.Step();
        t.z.push_back(barrel.localPosition().z);
    }
    return t;
}

TEST(CannonViewAnimatorsTest, TheFirstLevelBarrelKicksBackAFifthInATenthAndReturns) {
    TestWorld world;
    Transform* barrel = nullptr;
    FirstLevelCannonAnimator* recoil = nullptr;
    world.scene().Build([&] {
        GameObject* view = world.Create("View1");
        barrel = &world.Create("Barrel", view)->transform();
        barrel->SetLocalPosition({0, 0.5f, 0.3f});
        recoil = view->AddComponent<FirstLevelCannonAnimator>();
        recoil->SetBarrel(barrel);
    });
    recoil->AnimateShot();
    const Track t = Record(world, *barrel, 0.4f);
    EXPECT_NEAR(t.Min(), 0.1f, 1e-5);
    EXPECT_NEAR(t.TimeOfMin(), 0.1f, 1.5f * kFrame);
    EXPECT_NEAR(t.TimeOfLastChange(), 0.2f, 2.5f * kFrame);
    EXPECT_FLOAT_EQ(barrel->localPosition().z, 0.3f);
    EXPECT_FLOAT_EQ(barrel->localPosition().y, 0.5f);  // only z moves

    // A shot during a running kick is not cancelled and remembers where the barrel is then, so
    // the barrel comes to rest there rather than at its first rest.
    recoil->AnimateShot();
    world.Step(3);
    const float zAtSecondShot = barrel->localPosition().z;
    recoil->AnimateShot();
    world.StepSeconds(0.5f);
    EXPECT_LT(zAtSecondShot, 0.3f - 0.01f);
    EXPECT_FLOAT_EQ(barrel->localPosition().z, zAtSecondShot);
}

TEST(CannonViewAnimatorsTest, TheSecondLevelKicksBothBarrelsTogetherEachFromItsOwnRest) {
    TestWorld world;
    Transform* left = nullptr;
    Transform* right = nullptr;
    SecondLevelCannonAnimator* recoil = nullptr;
    world.scene().Build([&] {
        GameObject* view = world.Create("View2");
        left = &world.Create("Barrel1", view)->transform();
        right = &world.Create("Barrel2", view)->transform();
        left->SetLocalPosition({-0.2f, 0, 0.5f});
        right->SetLocalPosition({0.2f, 0, -0.3f});
        recoil = view->AddComponent<SecondLevelCannonAnimator>();
        recoil->SetBarrels(left, right);
    });
    recoil->AnimateShot();
    std::vector<float> l, r;
    for (int i = 0; i < 24; ++i) {
        world.Step();
        l.push_back(left->localPosition().z);
        r.push_back(right->localPosition().z);
    }
    EXPECT_NEAR(*std::min_element(l.begin(), l.end()), 0.3f, 1e-5);
    EXPECT_NEAR(*std::min_element(r.begin(), r.end()), -0.5f, 1e-5);
    EXPECT_EQ(std::min_element(l.begin(), l.end()) - l.begin(), std::min_element(r.begin(), r.end()) - r.begin());
    EXPECT_FLOAT_EQ(left->localPosition().z, 0.5f);
    EXPECT_FLOAT_EQ(right->localPosition().z, -0.3f);
    recoil->ResetRotation();  // nothing to reset on this level
    EXPECT_FLOAT_EQ(left->localPosition().z, 0.5f);
}

class ThirdLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.scene().Build([&] {
            GameObject* view = world.Create("View3");
            view->transform().SetEulerAngles({0, 40, 0});  // the rotation base has turned to a target
            barrel = &world.Create("Barrel", view)->transform();
            barrel->SetLocalPosition({0, 0, 0.6f});
            barrel->SetLocalEulerAngles({0, 0, 30});
            recoil = view->AddComponent<ThirdLevelCannonAnimator>();
            recoil->SetBarrel(barrel);
        });
    }
    TestWorld world;
    Transform* barrel = nullptr;
    ThirdLevelCannonAnimator* recoil = nullptr;
};

TEST_F(ThirdLevelTest, TheBarrelSpinsTwoFullTurnsInAboutHalfASecondWhileItKicksForAFifth) {
    recoil->AnimateShot();
    float turned = 0;
    float last = barrel->localEulerAngles().z;
    float lastTurnAt = 0;
    std::vector<float> z;
    for (int i = 1; i <= 40; ++i) {
        world.Step();
        const float now = barrel->localEulerAngles().z;
        const float step = DeltaAngle(last, now);
        // Half a turn a frame would be ambiguous; the spin is far slower than that.
        ASSERT_LT(std::fabs(step), 120.0f) << "frame " << i;
        if (step != 0) lastTurnAt = static_cast<float>(i) * kFrame;
        turned += step;
        last = now;
        z.push_back(barrel->localPosition().z);
    }
    EXPECT_NEAR(turned, 720, 0.1f);
    EXPECT_NEAR(lastTurnAt, 0.45f, 1.5f * kFrame);
    EXPECT_NEAR(barrel->localEulerAngles().z, 30, 1e-2);

    EXPECT_NEAR(*std::min_element(z.begin(), z.end()), 0.45f, 1e-5);
    EXPECT_FLOAT_EQ(barrel->localPosition().z, 0.6f);
    int lastMove = 0;
    for (size_t i = 1; i < z.size(); ++i)
        if (z[i] != z[i - 1]) lastMove = static_cast<int>(i) + 1;
    EXPECT_NEAR(static_cast<float>(lastMove) * kFrame, 0.2f, 2.5f * kFrame);
}

TEST_F(ThirdLevelTest, ResetRotationSetsTheBarrelsWorldRotationToTheIdentity) {
    recoil->AnimateShot();
    world.Step(10);
    recoil->ResetRotation();
    EXPECT_LT(Quat::Angle(barrel->rotation(), Quat::Identity()), 1e-3f);
    EXPECT_GT(Quat::Angle(barrel->localRotation(), Quat::Identity()), 1.0f);  // the parent is turned
}

}  // namespace
}  // namespace sf
