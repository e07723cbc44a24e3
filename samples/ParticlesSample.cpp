// Particles: a looping fountain under gravity, repeating bursts of sparks with drag, and slow
// smoke that grows and fades, all from engine/fx effects drawn as camera-facing quads.
#include "engine/fx/ParticleEffect.h"
#include "samples/SampleKit.h"
#include "samples/SampleRegistry.h"

namespace sf {

namespace {

constexpr Color kGround = Color::Hex(0x5d6b7a);
constexpr Color kSky = Color::Hex(0x1d2633);
// Build places the effects at these points and Probes looks around them, so moving one moves its
// check too.
constexpr Vec3 kFountain{0, 0.3f, 2};
constexpr Vec3 kSparks{-1.8f, 1.2f, 4};
constexpr Vec3 kSmoke{2.2f, 0.4f, 4};

// The effect comes back without emitters and not yet started. Build fills in an emitter, adds it,
// sets looping and duration, and calls Play last.
ParticleEffect* AddEffect(Scene& scene, const char* name, Vec3 position, Vec3 euler) {
    GameObject* go = scene.CreateObject(name);
    go->transform().SetPosition(position);
    go->transform().SetEulerAngles(euler);
    return go->AddComponent<ParticleEffect>();
}

void Build(Scene& scene) {
    SampleKit::AddCamera(scene, {0, 5, -8}, {0, 1.5f, 3}, kSky);
    SampleKit::AddMesh(scene, "Ground", Meshes::Plane({30, 40}, kGround), {0, 0, 10});
    // The basin is 0.3 high and its centre lies 0.15 below the nozzle, so it stands on the ground
    // and its rim is level with kFountain.
    SampleKit::AddMesh(scene, "Basin", Meshes::Cylinder(0.6f, 0.3f, Color::Hex(0xb0b8c0)),
                       kFountain - Vec3{0, 0.15f, 0});

    // Forward (+z) turned up: the cone sprays upwards.
    ParticleEffect* fountain = AddEffect(scene, "Fountain", kFountain, {-90, 0, 0});
    ParticleEmitter water;
    // Leaves headroom: 160 particles a second living up to 1.6 seconds make about 256 at once.
    water.maxParticles = 400;
    water.rateOverTime = 160;
    water.startLifetime = {1.2f, 1.6f};
    water.startSpeed = {4.5f, 5.5f};
    water.startSize = {0.12f, 0.2f};
    water.startColorA = Color::Hex(0x8fd3ff);
    water.startColorB = Color::Hex(0x2f7fe0);
    water.coneAngle = 12;
    // With start speeds of 4.5 to 5.5, a drop going straight up climbs about 1.1 to 1.7 units,
    // which puts the probe at 1.2 near the top of the jet.
    water.gravity = 9;
    water.colorAtEnd = {1, 1, 1, 0.2f};
    fountain->AddEmitter(water);
    fountain->looping = true;
    fountain->duration = 2;
    fountain->Play();

    ParticleEffect* sparks = AddEffect(scene, "Sparks", kSparks, {0, 0, 0});
    ParticleEmitter burst;
    // Sparks live at most 0.9 seconds, so two bursts overlap at most: 60 + 40 = 100 fit within the
    // limit.
    burst.maxParticles = 120;
    burst.bursts = {{0, 60}, {0.5f, 40}};
    burst.startLifetime = {0.5f, 0.9f};
    burst.startSpeed = {1.5f, 3.5f};
    burst.startSize = {0.08f, 0.16f};
    burst.startColorA = Color::Hex(0xffe08a);
    burst.startColorB = Color::Hex(0xff6a1a);
    burst.drag = 1.5f;
    burst.gravity = 2;
    burst.sizeAtEnd = 0.3f;
    sparks->AddEmitter(burst);
    sparks->looping = true;
    sparks->duration = 1;
    sparks->Play();

    ParticleEffect* smoke = AddEffect(scene, "Smoke", kSmoke, {-90, 0, 0});
    ParticleEmitter puff;
    // 20 a second for up to 3 seconds is about 60 live puffs. Raising the rate or lifetime means
    // checking this limit again.
    puff.maxParticles = 80;
    puff.rateOverTime = 20;
    puff.startLifetime = {2.5f, 3.0f};
    puff.startSpeed = {0.6f, 0.9f};
    puff.startSize = {0.3f, 0.4f};
    puff.startColorA = Color{0.8f, 0.8f, 0.85f, 0.7f};
    puff.startColorB = Color{0.6f, 0.6f, 0.65f, 0.7f};
    puff.coneAngle = 20;
    puff.spawnRadius = 0.2f;
    puff.sizeAtEnd = 3.5f;
    // Alpha reaches 0 at the end of life, so puffs fade out instead of popping.
    puff.colorAtEnd = {1, 1, 1, 0};
    smoke->AddEmitter(puff);
    smoke->looping = true;
    smoke->duration = 3;
    smoke->Play();
}

/// The screen rectangle around a world point, `half` pixels each way.
Rect Around(Vec3 world, float half) {
    // Needs a main camera, so Build must have run first. The depth in s.z is not used.
    Vec3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x - half, s.y - half, half * 2, half * 2};
}

void Probes(Scene& scene, std::vector<Probe>& out) {
    // Behind the effects lies the ground.
    Color ground = Probe::Lit(kGround, Vec3::Up(), SampleKit::Settings(scene));
    // Screen y starts at the bottom, so the strip hangs just under the top edge, in the left
    // corner.
    out.push_back(Probe::ColorInRect("night sky", {0, static_cast<float>(Screen::height()) - 10, 30, 6}, kSky));
    out.push_back(Probe::ColorAt("bare ground", {-1.5f, 0, 0}, ground));
    // At least 200 of the 60 by 60 pixels must differ from the ground. The sparks ask for just 30
    // in a larger square, as they are small and come in bursts.
    out.push_back(Probe::ContentIn("fountain jet", Around(kFountain + Vec3{0, 1.2f, 0}, 30), ground, 200));
    out.push_back(Probe::ContentIn("sparks", Around(kSparks, 40), ground, 30));
}

const bool kRegistered = SampleRegistry::Add({"particles", "Particles", &Build, &Probes});

}  // namespace

}  // namespace sf
