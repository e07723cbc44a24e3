#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"

namespace sf {
namespace {

constexpr float kDt = 1.0f / 60;

class TweenTest : public ::testing::Test {
protected:
    void Run(float seconds) {
        int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) scene.Frame(kDt);
    }
    Scene scene;
    GameObject* go = scene.CreateObject("mover");
    Transform& t = go->transform();
};

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndDefaultIsOutQuad) {
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-5) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-5) << e;
    }
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0) << "back curves overshoot";
    Ease parsed;
    ASSERT_TRUE(ParseEase("InCirc", parsed));
    EXPECT_EQ(parsed, Ease::InCirc);
    EXPECT_FALSE(ParseEase("Wobbly", parsed));
}

TEST_F(TweenTest, MoveUsesOutQuadAndCompletesOnceAtTheEnd) {
    int completed = 0;
    scene.tweens().Move(t, {10, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    Run(0.5f);
    EXPECT_NEAR(t.position().x, 7.5f, 0.05f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(t.position().x, 10.0f);
    EXPECT_EQ(completed, 1);
    Run(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(scene.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, DelayEaseAndYoyoLoops) {
    scene.tweens().LocalMoveAxis(t, 1, 2.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Run(0.5f);
    EXPECT_NEAR(t.localPosition().y, 0, 1e-4);
    Run(0.25f);
    EXPECT_NEAR(t.localPosition().y, 1.0f, 0.05f);
    Run(0.25f);
    EXPECT_NEAR(t.localPosition().y, 2.0f, 0.05f);
    Run(0.5f);
    EXPECT_NEAR(t.localPosition().y, 0.0f, 1e-4) << "the second loop comes back";
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    int completed = 0;
    Tween a = scene.tweens().Scale(t, 3.0f, 1.0f).OnComplete([&] { ++completed; });
    Run(0.1f);
    a.Kill(true);
    EXPECT_FLOAT_EQ(t.localScale().x, 3.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(a.IsActive());
    Tween b = scene.tweens().Scale(t, 1.0f, 1.0f).OnComplete([&] { ++completed; });
    Run(0.1f);
    b.Kill();
    float x = t.localScale().x;
    Run(0.5f);
    EXPECT_FLOAT_EQ(t.localScale().x, x);
    EXPECT_EQ(completed, 1);
    a.Kill();  // stale handle: harmless
}

TEST_F(TweenTest, TweensEndSilentlyWhenTheirObjectIsDestroyed) {
    int completed = 0, sets = 0;
    scene.tweens().Move(t, {5, 0, 0}, 0.5f).OnComplete([&] { ++completed; });
    scene.tweens().Float(*go, 0, 1, 0.5f, [&](float) { ++sets; });
    scene.Destroy(go);
    scene.Frame(kDt);  // the destroy happens at the end of this frame
    EXPECT_EQ(sets, 1);
    Run(1.0f);
    EXPECT_EQ(sets, 1) << "nothing touches the destroyed object";
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(scene.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, JumpArcsAndLandsOnTheTarget) {
    scene.tweens().Jump(t, {4, 0, 0}, 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(t.position().x, 2.0f, 0.05f);
    EXPECT_NEAR(t.position().y, 2.0f, 0.05f) << "the top of the single hop is at mid-time";
    Run(0.5f);
    EXPECT_EQ(t.position(), (Vec3{4, 0, 0}));
}

TEST_F(TweenTest, FullTurnModeRotatesThroughThreeSixty) {
    std::vector<float> yaws;
    scene.tweens().Rotate(t, {0, 360, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    for (int i = 0; i < 4; ++i) {
        Run(0.25f);
        yaws.push_back(t.eulerAngles().y);
    }
    EXPECT_NEAR(yaws[0], 90, 0.5f);
    EXPECT_NEAR(yaws[1], 180, 0.5f);
    EXPECT_NEAR(yaws[2], 270, 0.5f);
    Transform& u = scene.CreateObject("fast")->transform();
    scene.tweens().Rotate(u, {0, 360, 0}, 1.0f);
    Run(0.5f);
    EXPECT_NEAR(Quat::Angle(u.rotation(), Quat::Identity()), 0, 0.5f) << "the short way to 360 is no turn";
}

TEST_F(TweenTest, SequenceAppendsAndJoins) {
    std::vector<int> order;
    Sequence s = scene.tweens().CreateSequence(*go);
    s.Append(scene.tweens().LocalMoveAxis(t, 0, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Join(scene.tweens().Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { order.push_back(1); })
        .Append(scene.tweens().LocalMoveAxis(t, 0, 3.0f, 0.5f).SetEase(Ease::Linear));
    s.OnComplete([&] { order.push_back(2); });
    Run(0.25f);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 0.05f);
    EXPECT_NEAR(t.localScale().x, 1.5f, 0.05f) << "joined tweens play together";
    Run(0.5f);
    EXPECT_NEAR(t.localPosition().x, 2.0f, 0.1f);
    EXPECT_EQ(order, (std::vector<int>{1}));
    Run(0.35f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 3.0f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(scene.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, ShakeAndPunchReturnToTheStartingScale) {
    scene.tweens().ShakeScale(t, 0.5f, 0.5f);
    Run(0.25f);
    EXPECT_NE(t.localScale(), Vec3::One());
    Run(0.3f);
    EXPECT_EQ(t.localScale(), Vec3::One());
    scene.tweens().PunchScale(t, {0.3f, 0.3f, 0.3f}, 0.4f);
    Run(0.5f);
    EXPECT_EQ(t.localScale(), Vec3::One());
}

}  // namespace
}  // namespace sf
