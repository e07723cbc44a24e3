/*
 * Plays tweens by stepping a scene at 60 frames per second and compares the object's transform
 * with values worked out by hand. The fixture owns the scene and one object, and Run turns seconds
 * into whole frames. A test starts a tween through scene.tweens(), chains its settings before the
 * first frame, then alternates Run with checks. Time adds up over the Run calls of a test, so each
 * check depends on those before it. Completion counters and ActiveCount show that a tween has
 * ended and is no longer held.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"

namespace sf {
namespace {

constexpr float kDt = 1.0f / 60;

class TweenTest : public ::testing::Test {
protected:
    // Rounds to the nearest frame, because a product just below a whole number would lose a frame
    // in the cast. For 0.25 s the sum is 15.5, which is cut to 15 frames.
    void Run(float seconds) {
        int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) scene.Frame(kDt);
    }
    Scene scene;
    // Both members below are built from the one before, so the order scene, go, t matters.
    GameObject* go = scene.CreateObject("mover");
    Transform& t = go->transform();
};

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndDefaultIsOutQuad) {
    // Walks the enum by number, so it relies on values without gaps and on InOutBounce being the
    // last. A curve added behind it would not be tested here.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-5) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-5) << e;
    }
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    // OutQuad at one half is 1 - 0.5 * 0.5 = 0.75, and InQuad is 0.5 * 0.5 = 0.25.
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
    // No ease is set, so the default applies: 0.75 of the way to 10. A linear tween would stand at
    // 5.
    EXPECT_NEAR(t.position().x, 7.5f, 0.05f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(t.position().x, 10.0f);
    EXPECT_EQ(completed, 1);
    // Running on past the end shows that the callback does not fire a second time.
    Run(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(scene.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, DelayEaseAndYoyoLoops) {
    // The delay comes first, then two loops of 0.5 s each, 1.5 s in all. The height is 0 at 0.5 s,
    // 1 at 0.75 s, 2 at 1 s and 0 again at 1.5 s.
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
    // Killing with completion jumps to the end value and runs the callback at once, without
    // waiting for another frame.
    a.Kill(true);
    EXPECT_FLOAT_EQ(t.localScale().x, 3.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(a.IsActive());
    Tween b = scene.tweens().Scale(t, 1.0f, 1.0f).OnComplete([&] { ++completed; });
    Run(0.1f);
    b.Kill();
    // Kill without an argument leaves the scale where it was, somewhere between 3 and 1, and does
    // not count as completion.
    float x = t.localScale().x;
    Run(0.5f);
    EXPECT_FLOAT_EQ(t.localScale().x, x);
    EXPECT_EQ(completed, 1);
    a.Kill();  // stale handle: harmless
}

TEST_F(TweenTest, TweensEndSilentlyWhenTheirObjectIsDestroyed) {
    int completed = 0, sets = 0;
    scene.tweens().Move(t, {5, 0, 0}, 0.5f).OnComplete([&] { ++completed; });
    // Float only feeds a callback, so the object whose life it follows is passed explicitly.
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
    // The landing is compared exactly: neither the arc nor rounding may leave a remainder.
    EXPECT_EQ(t.position(), (Vec3{4, 0, 0}));
}

TEST_F(TweenTest, FullTurnModeRotatesThroughThreeSixty) {
    std::vector<float> yaws;
    scene.tweens().Rotate(t, {0, 360, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    for (int i = 0; i < 4; ++i) {
        Run(0.25f);
        // The fourth sample is not compared, since a full turn is the same rotation as none and
        // its yaw could read as either.
        yaws.push_back(t.eulerAngles().y);
    }
    EXPECT_NEAR(yaws[0], 90, 0.5f);
    EXPECT_NEAR(yaws[1], 180, 0.5f);
    EXPECT_NEAR(yaws[2], 270, 0.5f);
    Transform& u = scene.CreateObject("fast")->transform();
    scene.tweens().Rotate(u, {0, 360, 0}, 1.0f);
    Run(0.5f);
    // Checked halfway, where a real full turn would be 180 degrees away. The default mode sees
    // that start and target are the same rotation.
    EXPECT_NEAR(Quat::Angle(u.rotation(), Quat::Identity()), 0, 0.5f) << "the short way to 360 is no turn";
}

// The move and the joined scale fill 0 to 0.5 s, the callback falls at 0.5 s, and the second move
// runs until 1 s.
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
    // At 0.75 s the second move is halfway from 1 to 3. It has to take its start when its turn
    // comes: starting from the x of 0 at creation would give 1.5.
    EXPECT_NEAR(t.localPosition().x, 2.0f, 0.1f);
    EXPECT_EQ(order, (std::vector<int>{1}));
    // Ends at 1.1 s, a little past the sequence's full length.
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
    // Exact equality matters here, because a small error left by each shake would add up over
    // repeated shakes.
    EXPECT_EQ(t.localScale(), Vec3::One());
    scene.tweens().PunchScale(t, {0.3f, 0.3f, 0.3f}, 0.4f);
    Run(0.5f);
    EXPECT_EQ(t.localScale(), Vec3::One());
}

TEST_F(TweenTest, ShakeMovesForEveryVibratoFadesOutAndEndsAtTheStart) {
    struct Case {
        float duration, strength;
        int vibrato;
        float randomness;
        bool backAndForth;  ///< low randomness: the shake swings to both sides of its first direction
    };
    const Case cases[] = {
        {0.15f, 0.1f, 1, 1, true},  // a building's short hit shake
        {0.5f, 0.5f, 1, 1, true},    {0.5f, 0.5f, 1, 0, true},     {1.0f, 0.3f, 10, 1, true},
        {1.0f, 0.3f, 10, 90, false}, {0.4f, 0.2f, 30, 180, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "duration " << c.duration << " vibrato " << c.vibrato << " randomness " << c.randomness);
        // Uneven and not one, so the test would notice a shake that returns to a scale of one
        // instead of to its start.
        const Vec3 start{1.0f, 2.0f, 0.5f};
        t.SetLocalScale(start);
        scene.tweens().ShakeScale(t, c.duration, c.strength, c.vibrato, c.randomness);
        const int frames = static_cast<int>(c.duration * 60 + 0.5f);
        Vec3 first{};
        float peakEarly = 0, peakLate = 0, mostAlong = 0, leastAlong = 0;
        // Stops one frame short of the end. The last frame is played after the loop, where the
        // exact starting scale is expected.
        for (int i = 1; i < frames; ++i) {
            scene.Frame(kDt);
            Vec3 off = t.localScale() - start;
            ASSERT_LE(off.Length(), c.strength * 1.001f) << "frame " << i << ": never beyond the strength";
            // Keeps the direction of the first noticeable offset. Until then it is zero, which
            // makes the dot product below zero as well.
            if (first == Vec3{} && off.Length() > 1e-4f) first = off.Normalized();
            float along = Vec3::Dot(off, first);
            mostAlong = std::max(mostAlong, along);
            leastAlong = std::min(leastAlong, along);
            float progress = static_cast<float>(i) / static_cast<float>(frames);
            // Compares the first half with the last quarter. With 9 frames, 1 to 4 count as early
            // and 7 and 8 as late; those between belong to neither.
            if (progress <= 0.5f) peakEarly = std::max(peakEarly, off.Length());
            if (progress >= 0.75f) peakLate = std::max(peakLate, off.Length());
        }
        EXPECT_GE(peakEarly, 0.5f * c.strength) << "it visibly shakes";
        EXPECT_LT(peakLate, 0.6f * peakEarly) << "it fades out";
        if (c.backAndForth) {
            // For a strength of 0.5 the swing has to reach 0.25 along its first direction and 0.1
            // to the opposite side.
            EXPECT_GE(mostAlong, 0.5f * c.strength);
            EXPECT_LE(leastAlong, -0.2f * c.strength) << "at least one swing back past the start";
        }
        scene.Frame(kDt);
        EXPECT_EQ(t.localScale(), start) << "it ends at the starting scale";
        EXPECT_EQ(scene.tweens().ActiveCount(), 0);
    }
}

}  // namespace
}  // namespace sf
