// A particle effect: emitters that spray simple particles in bursts or at a steady rate, with
// gravity, drag, and size and colour changing over each particle's life. Simulation only; the
// renderer reads the live particles through particles().
#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sf {

/// A value drawn uniformly from [min, max] for each new particle.
struct ParticleRange {
    float min = 1;
    float max = 1;
};

/// `count` particles at once, `time` seconds into each cycle of the effect.
struct ParticleBurst {
    float time = 0;  ///< seconds after the cycle starts
    int count = 10;
};

/// How one emitter of an effect spawns and moves its particles.
struct ParticleEmitter {
    int maxParticles = 32;   ///< live particles at most; emission beyond it is dropped
    float rateOverTime = 0;  ///< particles per second while the effect emits
    std::vector<ParticleBurst> bursts;
    ParticleRange startLifetime{1, 1};    ///< seconds
    ParticleRange startSpeed{2, 2};       ///< scene units per second
    ParticleRange startSize{0.2f, 0.2f};  ///< scene units (diameter)
    Color startColorA = Color::White();   ///< each particle starts at a random mix of A and B
    Color startColorB = Color::White();
    float spawnRadius = 0;              ///< scene units: particles start inside this ball around the effect
    float coneAngle = 180;              ///< degrees around the effect's forward; 180 sprays in every direction
    float gravity = 0;                  ///< scene units per second squared, towards world -y
    float drag = 0;                     ///< per second: the share of speed lost each second
    float sizeAtEnd = 1;                ///< multiplier of the start size at the end of life (1 at birth)
    Color colorAtEnd = Color::White();  ///< multiplier of the start colour at the end of life
};

/// One live particle. The renderer needs position, size and color.
struct Particle {
    Vec3 position;   ///< world
    float size = 0;  ///< scene units
    Color color;
    Vec3 local;          ///< position in the effect's space when it does not simulate in world space
    Vec3 velocity;       ///< scene units per second, in the simulation space
    float age = 0;       ///< seconds
    float lifetime = 1;  ///< seconds
    float startSize = 0;
    Color startColor;
};

class ParticleEffect : public Component {
public:
    float duration = 1;        ///< seconds of one emission cycle (the main duration)
    bool looping = false;      ///< start a new cycle at the end of each one, until Stop
    bool playOnAwake = false;  ///< play whenever the component becomes enabled
    /// Emitted particles stay where they are in the world; otherwise they move with the object.
    bool worldSpace = true;

    /// Adds an emitter and reserves its particles; returns its index.
    int AddEmitter(ParticleEmitter settings);
    ParticleEmitter& emitter(int index) { return _emitters[static_cast<size_t>(index)].settings; }
    int emitterCount() const { return static_cast<int>(_emitters.size()); }

    /// Starts a new cycle from its beginning (bursts at time 0 fire at once); particles
    /// already alive carry on.
    void Play();
    /// Stops emitting; particles already alive finish their lives.
    void Stop();
    /// Removes every live particle.
    void Clear();
    /// Emitting, or particles still alive.
    bool IsPlaying() const { return _emitting || particleCount() > 0; }
    bool IsEmitting() const { return _emitting; }
    /// Seconds into the current cycle.
    float time() const { return _time; }
    int particleCount() const;
    /// Live particles of one emitter, valid until the next simulation step.
    std::span<const Particle> particles(int emitter) const;

    /// Moves and ages the particles by `dt` and emits what is due. The particle simulation
    /// calls it once per frame after LateUpdate.
    void Simulate(float dt);

    void OnEnable() override;
    /// Switching the effect off ends it and removes its particles.
    void OnDisable() override;

private:
    struct EmitterState {
        ParticleEmitter settings;
        std::vector<Particle> pool;  ///< sized to maxParticles; the first `live` are alive
        int live = 0;
        float rateCarry = 0;  ///< fraction of a particle owed by the rate
    };

    void FireBursts(float from, float to, bool includeFrom);
    void Emit(EmitterState& e, int count);
    void Integrate(EmitterState& e, float dt, Vec3 gravity, const Mat4& toWorld);

    std::vector<EmitterState> _emitters;
    float _time = 0;
    bool _emitting = false;
};

}  // namespace sf
