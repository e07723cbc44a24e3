/*
 * Runs the particle emitters of one effect on the CPU. Enabling the component registers it with
 * the scene's ParticleSimulation, and Simulate then moves the existing particles before emitting
 * new ones, by rate and by bursts. Each emitter has a pool whose first `live` entries are the
 * living particles; emission appends to that front part and expiry swaps the last one into the
 * gap. Positions are kept in world space for the renderer, even when the motion is computed in the
 * effect's own space.
 */
#include "engine/fx/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSimulation.h"

namespace sf {

namespace {
// Frame times summed in floats fall a hair short of round numbers (60 x 1/60 < 1).
constexpr float kTimeEpsilon = 1e-5f;
// A cycle shorter than this would fire its bursts without end in one frame.
constexpr float kMinDuration = 1e-3f;

float Draw(ParticleRange r) { return r.min == r.max ? r.min : Random::Range(r.min, r.max); }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// Uniform direction within `angleDeg` of +z (180: the whole sphere).
Vec3 ConeDirection(float angleDeg) {
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the sphere's
    // surface instead of crowding them around +z. At 180 degrees it runs from 1 to -1, at 0 it
    // stays 1.
    float cosMax = std::cos(std::clamp(angleDeg, 0.0f, 180.0f) * kDeg2Rad);
    float cosT = Lerp(1.0f, cosMax, Random::Value());
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    float phi = 2.0f * kPi * Random::Value();
    return {sinT * std::cos(phi), sinT * std::sin(phi), cosT};
}
}  // namespace

int ParticleEffect::AddEmitter(ParticleEmitter settings) {
    EmitterState e;
    e.settings = std::move(settings);
    e.pool.resize(static_cast<size_t>(std::max(0, e.settings.maxParticles)));
    _emitters.push_back(std::move(e));
    return static_cast<int>(_emitters.size()) - 1;
}

int ParticleEffect::particleCount() const {
    int n = 0;
    for (auto& e : _emitters) n += e.live;
    return n;
}

std::span<const Particle> ParticleEffect::particles(int emitter) const {
    if (emitter < 0 || emitter >= emitterCount()) return {};
    const EmitterState& e = _emitters[static_cast<size_t>(emitter)];
    // Only the packed front of the pool is exposed; entries past `live` are leftovers.
    return {e.pool.data(), static_cast<size_t>(e.live)};
}

void ParticleEffect::Play() {
    for (auto& e : _emitters) {
        // Only an edited maxParticles reallocates; live particles past a smaller cap are dropped.
        size_t cap = static_cast<size_t>(std::max(0, e.settings.maxParticles));
        if (e.pool.size() != cap) {
            e.pool.resize(cap);
            e.live = std::min(e.live, static_cast<int>(cap));
        }
        e.rateCarry = 0;
    }
    _time = 0;
    _emitting = true;
    // Fires just the bursts at time 0. Simulate's first interval leaves out its start, so they do
    // not fire again.
    FireBursts(0, 0, true);
}

void ParticleEffect::Stop() { _emitting = false; }

void ParticleEffect::Clear() {
    for (auto& e : _emitters) e.live = 0;
}

void ParticleEffect::FireBursts(float from, float to, bool includeFrom) {
    for (auto& e : _emitters)
        for (const ParticleBurst& b : e.settings.bursts) {
            if (b.time > duration + kTimeEpsilon) continue;  // past the cycle: never reached
            // Without includeFrom the interval is (from, to], so neighbouring steps never share a
            // burst. One at 0.5 fires in the step 0.4 to 0.5 and is skipped in the step starting
            // at 0.5.
            bool after = includeFrom ? b.time + kTimeEpsilon >= from : b.time > from + kTimeEpsilon;
            if (after && b.time <= to + kTimeEpsilon) Emit(e, b.count);
        }
}

void ParticleEffect::Emit(EmitterState& e, int count) {
    const ParticleEmitter& s = e.settings;
    Transform& t = transform();
    Vec3 origin = t.position();
    Quat rot = t.rotation();
    int cap = static_cast<int>(e.pool.size());
    for (int i = 0; i < count && e.live < cap; ++i) {
        Particle& p = e.pool[static_cast<size_t>(e.live++)];
        Vec3 offset = s.spawnRadius > 0 ? Random::InsideUnitSphere() * s.spawnRadius : Vec3{};
        Vec3 velocity = ConeDirection(s.coneAngle) * Draw(s.startSpeed);
        p.local = offset;
        // The object's scale is left out here, as in the matrix Simulate builds, so local
        // particles do not jump on their first step.
        p.position = origin + rot * offset;
        p.velocity = worldSpace ? rot * velocity : velocity;
        p.age = 0;
        // The floor keeps the age / lifetime division in Integrate away from zero.
        p.lifetime = std::max(Draw(s.startLifetime), 1e-4f);
        p.startSize = Draw(s.startSize);
        p.size = p.startSize;
        p.startColor = Color::Lerp(s.startColorA, s.startColorB, Random::Value());
        p.color = p.startColor;
    }
}

void ParticleEffect::Integrate(EmitterState& e, float dt, Vec3 gravity, const Mat4& toWorld) {
    const ParticleEmitter& s = e.settings;
    // Drag 2 with a step of 0.1 keeps 0.8 of the velocity. The clamp stops a large drag or a long
    // step from reversing it.
    float keep = s.drag > 0 ? std::max(0.0f, 1.0f - s.drag * dt) : 1.0f;
    for (int i = 0; i < e.live;) {
        Particle& p = e.pool[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age + kTimeEpsilon >= p.lifetime) {
            // Swap with the last live one so the live particles stay packed at the front.
            p = e.pool[static_cast<size_t>(--e.live)];
            // The index stays put because the particle just swapped in has not been advanced yet.
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        if (worldSpace) {
            p.position += p.velocity * dt;
        } else {
            p.local += p.velocity * dt;
            p.position = toWorld.MultiplyPoint(p.local);
        }
        float life = p.age / p.lifetime;
        p.size = p.startSize * Lerp(1.0f, s.sizeAtEnd, life);
        p.color = Multiply(p.startColor, Color::Lerp(Color::White(), s.colorAtEnd, life));
        ++i;
    }
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0) return;
    // Existing particles move before emission, so those born in this call keep age 0 and their
    // spawn position until the next one.
    if (particleCount() > 0) {
        Transform& t = transform();
        Quat rot = t.rotation();
        Mat4 toWorld = worldSpace ? Mat4{} : Mat4::TRS(t.position(), rot, Vec3::One());
        for (auto& e : _emitters) {
            Vec3 down{0, -e.settings.gravity, 0};
            // Local velocities live in the effect's rotated space, so gravity is turned into it
            // and still pulls towards world -y.
            Integrate(e, dt, worldSpace ? down : rot.Inverse() * down, toWorld);
        }
    }
    if (!_emitting) return;

    float cycle = std::max(duration, kMinDuration);
    float from = _time;
    float to = _time + dt;
    float emitTime = dt;
    if (!looping && to + kTimeEpsilon >= cycle) {
        // The last step of a one-shot effect emits only for the time left: at 0.95 of a 1 second
        // cycle, a step of 0.1 counts as 0.05.
        emitTime = std::max(0.0f, cycle - from);
        to = cycle;
    }
    for (auto& e : _emitters) {
        if (e.settings.rateOverTime <= 0) continue;
        e.rateCarry += e.settings.rateOverTime * emitTime;
        // Whole particles are emitted and the fraction is carried over: 25 per second at 0.1
        // second steps gives 2, then 3, instead of losing a half each step.
        int n = static_cast<int>(e.rateCarry + kTimeEpsilon);
        e.rateCarry -= static_cast<float>(n);
        Emit(e, n);
    }
    // Bursts due in (from, to], wrapping into new cycles when looping.
    while (to + kTimeEpsilon >= cycle && looping) {
        // With a cycle of 1, a step from 0.9 to 1.2 fires the bursts in (0.9, 1], then those at 0,
        // and the call after the loop covers (0, 0.2]. A step longer than the cycle goes round
        // several times.
        FireBursts(from, cycle, false);
        to = std::max(0.0f, to - cycle);
        from = 0;
        FireBursts(0, 0, true);
    }
    FireBursts(from, to, false);
    _time = to;
    if (!looping && _time + kTimeEpsilon >= cycle) {
        // Only emission ends here; later calls still move and age the particles left alive.
        _time = cycle;
        _emitting = false;
    }
}

void ParticleEffect::OnEnable() {
    scene().GetOrAddSystem<ParticleSimulation>().Add(this);
    if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
    Stop();
    Clear();
    // Looks the system up without creating it, since there is nothing to leave if it does not
    // exist.
    if (auto* s = scene().GetSystem<ParticleSimulation>()) s->Remove(this);
}

}  // namespace sf
