/*
 * Drives particle effects through whole scene frames of 1/60 s and compares particle counts,
 * positions and looks with values worked out by hand. A test creates an effect, fills in an
 * emitter and adds it before Play, since a burst at time 0 fires inside Play, and then steps the
 * shared scene. Most emitters have equal lower and upper bounds, so chance plays no part in the
 * result. Where one test runs several cases, each effect is destroyed and one more frame run
 * before the next case begins.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/ParticleSimulation.h"

namespace sf {
namespace {

// 30 frames are 0.5 s and 60 are 1 s; the frame counts in the tests are chosen from this.
constexpr float kDt = 1.0f / 60;

class ParticleEffectTest : public ::testing::Test {
protected:
    // A fixed seed gives the same draws on every run, which the spread limits of the cone test
    // rely on.
    ParticleEffectTest() { Random::Seed(7); }
    ParticleEffect* Make(float duration, bool looping) {
        auto* fx = scene.CreateObject("fx")->AddComponent<ParticleEffect>();
        fx->duration = duration;
        fx->looping = looping;
        return fx;
    }
    // Equal bounds leave nothing to draw, and a cone angle of 0 sends each particle exactly along
    // the effect's forward.
    static ParticleEmitter Straight(float speed, float lifetime) {
        ParticleEmitter e;
        e.startSpeed = {speed, speed};
        e.startLifetime = {lifetime, lifetime};
        e.coneAngle = 0;
        return e;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) scene.Frame(kDt);
    }
    Scene scene;
};

TEST_F(ParticleEffectTest, ABurstFliesAlongTheEffectsForwardAndDiesAfterItsLifetime) {
    ParticleEffect* fx = Make(0.3f, false);
    fx->transform().SetPosition({1, 2, 3});
    fx->transform().SetRotation(Quat::Euler(0, 90, 0));  // forward is +x
    ParticleEmitter e = Straight(2, 0.5f);
    e.bursts = {{0, 10}};
    fx->AddEmitter(e);
    EXPECT_FALSE(fx->IsPlaying());

    fx->Play();
    ASSERT_EQ(fx->particleCount(), 10) << "a burst at time 0 fires on Play";
    // 15 frames are 0.25 s, so at speed 2 the particles cover 0.5 along +x, from x = 1 to 1.5.
    Run(15);
    for (const Particle& p : fx->particles(0)) EXPECT_NEAR(Vec3::Distance(p.position, {1.5f, 2, 3}), 0, 1e-4f);
    // 29 frames in all are 0.483 s: past the 0.3 s cycle but just short of the 0.5 s lifetime,
    // which the next single frame reaches.
    Run(14);
    EXPECT_EQ(fx->particleCount(), 10);
    EXPECT_FALSE(fx->IsEmitting()) << "the 0.3 s cycle is over";
    EXPECT_TRUE(fx->IsPlaying()) << "but its particles are still alive";
    Run(1);
    EXPECT_EQ(fx->particleCount(), 0) << "dead at 0.5 s";
    EXPECT_FALSE(fx->IsPlaying());
}

TEST_F(ParticleEffectTest, EmissionByRateAndBurstsOverCycles) {
    struct Case {
        const char* what;
        float duration;
        bool looping;
        float rate;
        std::vector<ParticleBurst> bursts;
        int maxParticles;
        int frames;
        int expected;
        bool emitting;
    };
    // The lifetime of 100 s means no particle dies, so the count equals all that was emitted. In
    // the burst case 156 frames are 2.6 s, covering bursts at 0, 0.5, 1, 1.5, 2 and 2.5 s: three
    // times 2 + 3 makes 15. The looping rate case gives 2.5 s times 20 = 50.
    const Case cases[] = {
        {"20 per second for one second", 1, false, 20, {}, 100, 60, 20, false},
        {"nothing after the cycle ends", 1, false, 20, {}, 100, 120, 20, false},
        {"looping keeps the rate", 1, true, 20, {}, 100, 150, 50, true},
        {"bursts fire once per cycle", 1, true, 0, {{0, 2}, {0.5f, 3}}, 100, 156, 15, true},
        {"a burst past the duration never fires", 1, false, 0, {{0, 1}, {1.5f, 5}}, 100, 120, 1, false},
        {"a full pool drops the rest", 1, false, 0, {{0, 100}}, 8, 10, 8, true},
    };
    for (const Case& c : cases) {
        ParticleEffect* fx = Make(c.duration, c.looping);
        ParticleEmitter e = Straight(0, 100);
        e.rateOverTime = c.rate;
        e.bursts = c.bursts;
        e.maxParticles = c.maxParticles;
        fx->AddEmitter(e);
        fx->Play();
        Run(c.frames);
        EXPECT_EQ(fx->particleCount(), c.expected) << c.what;
        EXPECT_EQ(fx->IsEmitting(), c.emitting) << c.what;
        // Destruction waits for the end of a frame, so one more is run to remove this effect
        // before the next case.
        scene.Destroy(&fx->gameObject());
        Run(1);
    }
}

TEST_F(ParticleEffectTest, PlayRestartsStopLetsParticlesFinishClearRemovesThem) {
    ParticleEffect* burst = Make(0.2f, false);
    ParticleEmitter b = Straight(0, 1);
    b.bursts = {{0, 4}};
    burst->AddEmitter(b);
    burst->Play();
    // 0.5 s takes the effect past its 0.2 s cycle while its first four particles, which live 1 s,
    // are half way through. Play then resets the time but keeps them.
    Run(30);
    burst->Play();
    EXPECT_EQ(burst->particleCount(), 8) << "a replay bursts again; the first burst carries on";
    EXPECT_FLOAT_EQ(burst->time(), 0.0f);
    Run(30);
    EXPECT_EQ(burst->particleCount(), 4) << "the first burst ended after its 1 s";
    burst->Clear();
    EXPECT_EQ(burst->particleCount(), 0);
    EXPECT_FALSE(burst->IsPlaying());

    ParticleEffect* smoke = Make(1, true);
    ParticleEmitter s = Straight(0, 1);
    s.rateOverTime = 30;
    smoke->AddEmitter(s);
    smoke->Play();
    Run(30);
    smoke->Stop();
    int alive = smoke->particleCount();
    // 0.5 s at 30 per second is about 15; the bound leaves room for one held back by rounding.
    EXPECT_GE(alive, 14);
    // The oldest particle is then at most 59 frames old, under its 1 s lifetime. The 31 frames
    // further down make 60 since Stop, enough for even the youngest to expire.
    Run(29);
    EXPECT_EQ(smoke->particleCount(), alive) << "no new particles, none old enough to die yet";
    EXPECT_TRUE(smoke->IsPlaying());
    EXPECT_FALSE(smoke->IsEmitting());
    Run(31);
    EXPECT_EQ(smoke->particleCount(), 0);
    EXPECT_FALSE(smoke->IsPlaying());
}

TEST_F(ParticleEffectTest, GravityDragAndSizeAndColourOverLife) {
    ParticleEffect* fx = Make(1, false);
    ParticleEmitter fall = Straight(0, 1);
    fall.bursts = {{0, 1}};
    fall.gravity = 10;
    fall.startSize = {1, 1};
    fall.sizeAtEnd = 0;
    // colorAtEnd acts as a factor on the start colour and not as a target. Half way through life
    // green is 0.5 * 1 = 0.5, where blending towards 1 would give 0.75; alpha is 1 * 0.5 = 0.5.
    fall.startColorA = fall.startColorB = {1, 0.5f, 0, 1};
    fall.colorAtEnd = {1, 1, 1, 0};
    fx->AddEmitter(fall);
    ParticleEmitter slowed = Straight(2, 2);
    slowed.bursts = {{0, 1}};
    slowed.drag = 0.5f;
    fx->AddEmitter(slowed);
    fx->Play();
    Run(30);

    ASSERT_EQ(fx->particles(0).size(), 1u);
    const Particle& p = fx->particles(0)[0];
    // The exact fall is 1.25. Adding it up in 1/60 s steps can differ by about 10 * 0.0167 * 0.5 /
    // 2 = 0.042, which the tolerance just covers.
    EXPECT_NEAR(p.position.y, -0.5f * 10 * 0.25f, 0.05f) << "half g t squared";
    EXPECT_NEAR(p.size, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    ASSERT_EQ(fx->particles(1).size(), 1u);
    float travelled = fx->particles(1)[0].position.z;
    EXPECT_GT(travelled, 0.7f);
    // A speed that decays exponentially at 0.5 per second covers 2 * (1 - e^-0.25) / 0.5 = 0.885
    // in this time, inside both bounds.
    EXPECT_LT(travelled, 0.9f) << "drag slows it below the 1 unit it would cover in 0.5 s";
}

TEST_F(ParticleEffectTest, StartValuesStayInTheirRangesAndTheCone) {
    ParticleEffect* fx = Make(1, false);
    fx->transform().SetRotation(Quat::Euler(0, 90, 0));
    ParticleEmitter e;
    e.maxParticles = 300;
    e.bursts = {{0, 300}};
    e.coneAngle = 30;
    e.startSpeed = {1, 3};
    e.startSize = {0.1f, 0.4f};
    fx->AddEmitter(e);
    fx->Play();
    // No frame runs between Play and this loop, so the values are those set at birth. The minimum
    // starts above the speed range and the maximum below it, so the first particle replaces both.
    float widest = 0, minSpeed = 10, maxSpeed = 0;
    for (const Particle& p : fx->particles(0)) {
        float speed = p.velocity.Length();
        minSpeed = std::min(minSpeed, speed);
        maxSpeed = std::max(maxSpeed, speed);
        // The angle between the velocity and +x. Rounding can push the ratio slightly past 1,
        // where acos returns NaN, hence the clamp.
        widest = std::max(widest, std::acos(std::clamp(p.velocity.x / speed, -1.0f, 1.0f)) * kRad2Deg);
        EXPECT_GE(p.size, 0.1f);
        EXPECT_LE(p.size, 0.4f);
    }
    EXPECT_LE(widest, 30.01f) << "around the effect's forward (+x)";
    EXPECT_GT(widest, 20.0f) << "spread over the cone, not along its axis";
    EXPECT_GE(minSpeed, 1.0f - 1e-5f);
    EXPECT_LE(maxSpeed, 3.0f + 1e-5f);
    EXPECT_GT(maxSpeed - minSpeed, 1.0f);
}

TEST_F(ParticleEffectTest, WorldSpaceParticlesStayBehindLocalOnesMoveWithTheObject) {
    struct Case {
        bool worldSpace;
        Vec3 expected;
    };
    const float z = 31.0f / 60;  // one unit per second for 31 frames
    // Both particles travel z along their starting forward, +z. The world-space one keeps that
    // path when the object moves; the local one has its offset (0, 0, z) turned by the yaw into
    // (z, 0, 0) and added to the new position (5, 0, 0).
    const Case cases[] = {{true, {0, 0, z}}, {false, {5 + z, 0, 0}}};
    for (const Case& c : cases) {
        ParticleEffect* fx = Make(1, false);
        fx->worldSpace = c.worldSpace;
        ParticleEmitter e = Straight(1, 5);
        e.bursts = {{0, 1}};
        fx->AddEmitter(e);
        fx->Play();
        Run(30);
        fx->transform().SetPosition({5, 0, 0});
        fx->transform().SetRotation(Quat::Euler(0, 90, 0));
        // The pose changes before the last of the 31 steps, so the positions are read after the
        // effect has been simulated once at its new place.
        Run(1);
        ASSERT_EQ(fx->particleCount(), 1);
        EXPECT_NEAR(Vec3::Distance(fx->particles(0)[0].position, c.expected), 0, 1e-4f) << c.worldSpace;
        scene.Destroy(&fx->gameObject());
        Run(1);
    }
}

TEST_F(ParticleEffectTest, SwitchingOffEndsTheEffectAndPlayOnAwakeStartsItAgain) {
    ParticleEffect* fx = nullptr;
    // Build delays Awake until the lambda ends; otherwise playOnAwake and the emitter would be set
    // after the moment they are needed.
    scene.Build([&] {
        fx = scene.CreateObject("puff")->AddComponent<ParticleEffect>();
        fx->playOnAwake = true;
        ParticleEmitter e = Straight(1, 5);
        e.bursts = {{0, 6}};
        fx->AddEmitter(e);
    });
    EXPECT_EQ(fx->particleCount(), 6);
    Run(10);
    auto& sim = *scene.GetSystem<ParticleSimulation>();
    fx->gameObject().SetActive(false);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->IsPlaying());
    // The simulation must let go of an effect that is switched off. On return it must be listed
    // exactly once, as a double entry would step it twice per frame, and its count is 6 and not 12
    // because the old particles were dropped.
    EXPECT_EQ(std::count(sim.effects().begin(), sim.effects().end(), fx), 0);
    fx->gameObject().SetActive(true);
    EXPECT_EQ(fx->particleCount(), 6);
    EXPECT_EQ(std::count(sim.effects().begin(), sim.effects().end(), fx), 1);
}

}  // namespace
}  // namespace sf
