// Steering: the joystick sets only the wanted direction, the body runs along its own facing at
// the speed for its load, a touch starts softly for 0.2 s, and a released joystick lets the
// character coast to a stop without turning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "tests/game/player/PlayerFixture.h"

namespace sf {
namespace {

using player_test::PlayerFixture;

Vec3 Facing(const PlayerFixture& f) { return f.character->transform().forward(); }

// Run at a wall at a slant, the character slides along it at full speed (not at the cosine of
// its angle); head-on it stops.
TEST(PlayerMovementTest, HeldUpByAWallAtASlantItSlidesAlongAtFullSpeed) {
    struct Case {
        const char* what;
        Vec2 joystick;    ///< towards the wall (+z) and along it (+x)
        float minSpeedX;  ///< m/s along the wall after a while
    };
    const Case cases[] = {
        {"at 60 degrees into the wall", {1, 1.732f}, 4.5f},
        {"at 80 degrees into the wall", {0.176f, 1}, 4.5f},
        {"head-on", {0, 1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerFixture f(false);
        f.world.scene().Build([&] {
            GameObject* wall = f.world.Create("Wall");
            wall->transform().SetPosition({0, 0, 1.5f});
            wall->AddComponent<BoxCollider>()->SetSize({40, 1, 1});
        });
        f.character->transform().SetPosition({-1, 0, 0.4f});
        f.movement->TakeInputVector(c.joystick);
        f.Steps(150);  // 3 s: turned and at the wall
        const Vec3 v = f.body->velocity();
        if (c.minSpeedX < 0) {
            EXPECT_LT(std::hypot(v.x, v.z), 0.5f) << "nothing to slide along";
            continue;
        }
        EXPECT_GE(v.x, c.minSpeedX);
        EXPECT_LE(std::fabs(v.z), 0.5f) << "along the wall, not into it";
    }
}

// A wall whose face is the line z = 0.5 and a post 0.6 wide sticking 0.2 out of it, as the
// bridge's posts stand out of the river: the post's corners are at x = +-0.3, z = 0.3.
struct PostFixture {
    static constexpr float kPostHalf = 0.3f, kPostFront = 0.3f, kWallFront = 0.5f;
    /// West of this the character is past the post (its radius and a hand's breadth beyond).
    static constexpr float kPastX = -kPostHalf - 0.45f - 0.05f;

    PostFixture() {
        f.world.scene().Build([&] {
            GameObject* wall = f.world.Create("Wall");
            wall->transform().SetPosition({0, 0, kWallFront + 1.5f});
            wall->AddComponent<BoxCollider>()->SetSize({40, 1, 3});
            GameObject* post = f.world.Create("Post");
            post->transform().SetPosition({0, 0, 2});
            post->AddComponent<BoxCollider>()->SetSize({2 * kPostHalf, 1, 2 * (2 - kPostFront)});
        });
    }
    /// Starts at `at` already facing along `heading` (so it does not turn first) with the joystick
    /// held that way.
    void Run(Vec3 at, Vec3 heading) {
        f.character->transform().SetPosition(at);
        f.character->transform().SetRotation(Quat::LookRotation(heading, Vec3::Up()));
        f.movement->TakeInputVector({heading.x, heading.z});
    }
    /// Seconds until it is past the post, or a negative number when it is not within `limit`.
    float SecondsToPass(float limit) {
        for (int step = 1; step <= static_cast<int>(limit / Time::fixedDeltaTime()); ++step) {
            f.Steps(1);
            if (f.character->transform().position().x < kPastX)
                return static_cast<float>(step) * Time::fixedDeltaTime();
        }
        return -1;
    }

    PlayerFixture f{false};
};

Vec3 Heading(float degreesFromWest, float towardsNorth) {
    const float a = degreesFromWest * kDeg2Rad;
    return {-std::cos(a), 0, towardsNorth * std::sin(a)};
}

// Run along the wall leaning into it, the character meets the post's corner and glides round it
// and the post's front at full speed instead of hanging on the corner, however hard it leans into
// the wall (it slides along the wall at full speed at all of these). Leaning about 33 degrees in,
// it meets this corner head-on; leaning more, wall and post make a crease it must step out of.
TEST(PlayerMovementTest, RunAlongAWallItGlidesRoundAPostThatSticksOut) {
    struct Case {
        float lean;        ///< degrees into the wall from running along it
        float maxSeconds;  ///< to be past the post, starting 4 m before its middle
    };
    const Case cases[] = {{0, 1.3f}, {5, 1.3f}, {15, 1.3f}, {30, 1.3f}, {33, 1.3f}, {45, 1.4f}, {60, 1.4f}, {80, 1.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "leaning " << c.lean << " degrees into the wall");
        PostFixture p;
        p.Run({4, 0, PostFixture::kWallFront - 0.45f - 0.01f}, Heading(c.lean, 1));
        const float seconds = p.SecondsToPass(3);
        EXPECT_GT(seconds, 0) << "held up at the post, at x = " << p.f.character->transform().position().x;
        EXPECT_LE(seconds, c.maxSeconds);
    }
}

// Run across the open floor at the post's corner, the line of the run passing it on its open side
// by a few centimetres down to one: the character slips round the corner, along the post's front
// and away along the wall, however nearly head-on it met the corner.
TEST(PlayerMovementTest, RunAtAPostsCornerNearlyHeadOnItSlipsRoundIt) {
    struct Case {
        float heading;  ///< degrees from running west towards the north (into the wall)
        float miss;     ///< metres the line of the run passes the corner by, on the open side
    };
    const Case cases[] = {{30, 0.1f}, {45, 0.1f}, {45, 0.02f}, {45, 0.005f}, {60, 0.02f}, {70, 0.05f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << " missing by " << c.miss);
        PostFixture p;
        const Vec3 u = Heading(c.heading, 1);
        const Vec3 openSide{-u.z, 0, u.x};  // to the left of the run: south-west, away from the crease
        const Vec3 corner{PostFixture::kPostHalf, 0, PostFixture::kPostFront};
        p.Run(corner + openSide * c.miss - u * 3, u);
        const float seconds = p.SecondsToPass(3);
        EXPECT_GT(seconds, 0) << "held up at the corner, at " << p.f.character->transform().position().x << ", "
                              << p.f.character->transform().position().z;
        EXPECT_LE(seconds, 1.6f);
    }
}

// Pushed straight at a flat wall the character stops and stays: no sideways drift, no shaking;
// also when it was sliding along the wall and the joystick then turns square onto it.
TEST(PlayerMovementTest, PushedDeadOnIntoAFlatWallItStopsWithoutDrifting) {
    for (const bool slidingFirst : {false, true}) {
        SCOPED_TRACE(slidingFirst ? "sliding along it first" : "run straight at it");
        PostFixture p;
        if (slidingFirst) {
            p.Run({12, 0, 0}, Heading(60, 1));
            p.f.Steps(50);  // 1 s along the wall, well short of the post
            ASSERT_LT(p.f.body->velocity().x, -4.5f) << "sliding";
            p.f.movement->SetRotationSpeed(1000);  // faces the new way at once
            p.f.movement->TakeInputVector({0, 1});
            p.f.Steps(5);
        } else {
            p.Run({6, 0, -1}, {0, 0, 1});
            p.f.Steps(100);  // 2 s: at the wall for most of it
        }
        const Vec3 held = p.f.character->transform().position();
        EXPECT_NEAR(held.z, PostFixture::kWallFront - 0.45f, 0.02f);
        float fastest = 0;
        for (int i = 0; i < 50; ++i) {
            p.f.Steps(1);
            fastest = std::max(fastest, p.f.body->velocity().Length());
        }
        const Vec3 after = p.f.character->transform().position();
        EXPECT_NEAR(after.x, held.x, 1e-3f) << "no drift sideways";
        EXPECT_NEAR(after.z, held.z, 1e-3f);
        EXPECT_LT(fastest, 0.05f) << "it stands still against the wall";
    }
}

TEST(PlayerMovementTest, OnlyTheDirectionOfTheJoystickOffsetCounts) {
    PlayerFixture f(false);
    struct Case {
        Vec2 offset;
        Vec3 direction;
    };
    for (Case c : {Case{{0, 5}, {0, 0, 1}}, Case{{0.000001f, 0}, {0, 0, 0}}, Case{{3, -4}, {0.6f, 0, -0.8f}},
                   Case{{-140, 0}, {-1, 0, 0}}, Case{{0, 0}, {0, 0, 0}}}) {
        f.movement->TakeInputVector({0, 1});  // a direction held before: a tiny offset clears it
        f.movement->TakeInputVector(c.offset);
        const Vec3 d = f.movement->Direction();
        EXPECT_NEAR(d.x, c.direction.x, 1e-6f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(d.y, 0, 1e-6f);
        EXPECT_NEAR(d.z, c.direction.z, 1e-6f) << c.offset.x << "," << c.offset.y;
    }
}

TEST(PlayerMovementTest, CarryingOneItemRunsAtTheSpeedWithCargo) {
    PlayerFixture f(false);
    f.movement->TakeInputVector({0, 5});  // straight ahead: no turning
    f.Steps(3);
    EXPECT_NEAR(f.body->velocity().Length(), 5, 1e-4f);
    EXPECT_NEAR(f.inputs.back(), 1, 1e-5f);

    f.stack->Add(f.Pack());
    ASSERT_EQ(f.stack->Count(), 1);
    f.Steps(1);
    EXPECT_NEAR(f.body->velocity().z, 4, 1e-4f);
    EXPECT_NEAR(f.body->velocity().x, 0, 1e-4f);
    EXPECT_NEAR(f.inputs.back(), 0.8f, 1e-5f);
    f.Steps(5);
    EXPECT_NEAR(f.inputs.back(), 0.8f, 1e-5f);
    EXPECT_GT(f.character->transform().position().z, 0.5f);
}

TEST(PlayerMovementTest, TheImpulseIsAChangeOfMomentum) {
    PlayerFixture f(false);
    f.body->SetMass(4);
    f.movement->TakeInputVector({0, 1});
    f.Steps(1);
    // From rest, an impulse of 5 on a body of 4 kg: 1.25 m/s, reported as 1.25 / 5.
    EXPECT_NEAR(f.body->velocity().z, 1.25f, 1e-4f);
    EXPECT_NEAR(f.inputs.back(), 0.25f, 1e-5f);
    f.Steps(1);
    // Then a quarter of the remaining gap: 1.25 + (5 - 1.25) / 4.
    EXPECT_NEAR(f.body->velocity().z, 2.1875f, 1e-4f);
}

TEST(PlayerMovementTest, ItRunsAlongItsFacingAndTurnsTowardsTheJoystickWithTheShift) {
    PlayerFixture f(false);
    f.movement->SetRotationSpeed(1000);  // the factor clamps to 1: one step reaches the target
    f.movement->SetDirectionShift({0, 90, 0});
    f.movement->TakeInputVector({1, 0});  // wants +x; the shift turns that a further quarter to -z
    f.Steps(1);
    // The step ran along the facing it had (+z) while it turned.
    EXPECT_NEAR(f.vectors.back().z, 1, 1e-5f);
    f.Steps(1);
    const Vec3 facing = Facing(f);
    EXPECT_NEAR(facing.x, 0, 1e-4f);
    EXPECT_NEAR(facing.z, -1, 1e-4f);
    f.Steps(1);
    EXPECT_NEAR(f.body->velocity().z, -5, 1e-3f);
    EXPECT_NEAR(f.body->velocity().x, 0, 1e-3f);
}

TEST(PlayerMovementTest, TurningEasesBySpeedTimesTheStep) {
    PlayerFixture f(false);
    f.movement->SetRotationSpeed(25);  // 25 x 0.02 = half the way each step
    f.movement->TakeInputVector({1, 0});
    // Half of the way from +z to +x (normalised linear interpolation): 45 degrees.
    f.Steps(1);
    const Vec3 facing = Facing(f);
    EXPECT_NEAR(std::atan2(facing.x, facing.z) * kRad2Deg, 45, 0.5f);
}

TEST(PlayerMovementTest, AfterReleaseTheRunningVectorHalvesEveryStepAndTheFacingStays) {
    PlayerFixture f;
    f.world.FingerDown({500, 800});
    f.world.Step();
    f.world.FingerMove({600, 800});  // right
    f.world.StepSeconds(1);
    ASSERT_FALSE(f.movement->TouchStarted());
    const Vec3 facingHeld = Facing(f);
    EXPECT_GT(facingHeld.x, 0.99f);
    ASSERT_NEAR(f.vectors.back().Length(), 1, 1e-4f);

    const size_t atRelease = f.vectors.size();
    f.world.FingerUp();
    f.Steps(6);
    ASSERT_EQ(f.movement->Direction().SqrLength(), 0);
    // Find the first step without a direction: the running vector halves from there on.
    std::vector<float> lengths;
    for (size_t i = atRelease; i < f.vectors.size(); ++i) lengths.push_back(f.vectors[i].Length());
    size_t first = 0;
    while (first < lengths.size() && lengths[first] > 0.99f) ++first;
    ASSERT_LT(first + 3, lengths.size());
    EXPECT_NEAR(lengths[first], 0.5f, 1e-5f);
    EXPECT_NEAR(lengths[first + 1], 0.25f, 1e-5f);
    EXPECT_NEAR(lengths[first + 2], 0.125f, 1e-5f);
    const Vec3 facingAfter = Facing(f);
    EXPECT_NEAR(facingAfter.x, facingHeld.x, 1e-5f);
    EXPECT_NEAR(facingAfter.z, facingHeld.z, 1e-5f);
    // Speed follows the vector: 5 x 0.125, reported over Speed.
    EXPECT_NEAR(f.inputs[atRelease + first + 2], 0.125f, 1e-4f);
}

TEST(PlayerMovementTest, ASecondTouchDuringTheSoftStartDoesNotProlongIt) {
    PlayerFixture f;
    f.world.FingerDown({500, 800});
    f.world.Step();
    ASSERT_TRUE(f.movement->TouchStarted());
    const double firstTouch = Time::time();
    f.world.StepSeconds(0.05f);
    f.world.FingerUp();
    f.world.StepSeconds(0.05f);
    f.world.FingerDown({520, 800});  // 0.1 s after the first
    f.world.Step();
    ASSERT_TRUE(f.movement->TouchStarted());
    f.world.StepUntil([&] { return !f.movement->TouchStarted(); }, 1);
    const double cleared = Time::time() - firstTouch;
    EXPECT_NEAR(cleared, 0.2, 1.5 * TestWorld::kDt);

    // A touch after it ended starts a new soft start.
    f.world.FingerUp();
    f.world.Step();
    f.world.FingerDown({500, 800});
    f.world.Step();
    EXPECT_TRUE(f.movement->TouchStarted());
    const double second = Time::time();
    f.world.StepUntil([&] { return !f.movement->TouchStarted(); }, 1);
    EXPECT_NEAR(Time::time() - second, 0.2, 1.5 * TestWorld::kDt);
}

TEST(PlayerMovementTest, DuringTheSoftStartTheVectorGoesAThirdOfTheWayEachStep) {
    PlayerFixture f(false);
    f.movement->SetTouchStarted({0, 0});
    f.movement->TakeInputVector({0, 1});
    f.Steps(3);
    ASSERT_TRUE(f.movement->TouchStarted());
    EXPECT_NEAR(f.vectors[f.vectors.size() - 3].z, 0.3f, 1e-5f);
    EXPECT_NEAR(f.vectors[f.vectors.size() - 2].z, 0.51f, 1e-5f);
    EXPECT_NEAR(f.vectors[f.vectors.size() - 1].z, 0.657f, 1e-5f);
    // Without a direction during the soft start it halves.
    f.movement->SetZeroDirection();
    f.Steps(1);
    EXPECT_NEAR(f.vectors.back().z, 0.3285f, 1e-5f);
    // Once the soft start is over, a direction means full run at once.
    f.world.StepUntil([&] { return !f.movement->TouchStarted(); }, 1);
    f.movement->TakeInputVector({0, 1});
    f.Steps(1);
    EXPECT_NEAR(f.vectors.back().z, 1, 1e-5f);
}

TEST(PlayerMovementTest, DisabledItNeitherListensNorSteers) {
    PlayerFixture f;
    f.world.FingerDown({500, 800});
    f.world.Step();
    f.world.FingerMove({500, 900});
    f.world.StepSeconds(0.5f);
    const size_t reports = f.inputs.size();
    ASSERT_GT(reports, 0u);
    f.movement->SetEnabled(false);
    f.world.FingerMove({300, 800});
    f.world.StepSeconds(0.3f);
    EXPECT_EQ(f.inputs.size(), reports);
    EXPECT_NEAR(f.movement->Direction().z, 1, 1e-5f) << "the joystick's new direction was not heard";
    f.movement->SetEnabled(true);
    f.world.Step(2);
    EXPECT_GT(f.inputs.size(), reports);
    EXPECT_LT(f.movement->Direction().x, -0.99f) << "listening again after re-enabling";
}

}  // namespace
}  // namespace sf
