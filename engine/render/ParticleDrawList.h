// Particles handed to the renderer each frame: camera-facing quads grouped in batches that
// share a shape and a blend mode. Effects fill it through IParticleSource.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace sf {

enum class ParticleShape : uint8_t {
    Circle,  ///< round, soft-edged
    Square,  ///< hard-edged quad
};

struct ParticleInstance {
    Vec3 position;      ///< world space
    float size = 0.2f;  ///< width of the quad, scene units
    Color color;
    float rotation = 0;  ///< about the view axis, degrees
};

struct ParticleBatch {
    uint32_t first = 0;
    uint32_t count = 0;
    ParticleShape shape = ParticleShape::Circle;
    BlendMode blend = BlendMode::Transparent;
};

class ParticleDrawList {
public:
    /// Starts a batch; particles added next belong to it.
    void Begin(ParticleShape shape, BlendMode blend);
    void Add(const ParticleInstance& p);
    void Clear() {
        _particles.clear();
        _batches.clear();
    }
    const std::vector<ParticleInstance>& particles() const { return _particles; }
    const std::vector<ParticleBatch>& batches() const { return _batches; }

private:
    std::vector<ParticleInstance> _particles;
    std::vector<ParticleBatch> _batches;
};

inline void ParticleDrawList::Begin(ParticleShape shape, BlendMode blend) {
    auto first = static_cast<uint32_t>(_particles.size());
    if (!_batches.empty()) {
        ParticleBatch& last = _batches.back();
        if (last.count == 0) {
            last = {first, 0, shape, blend};
            return;
        }
        if (last.shape == shape && last.blend == blend) return;
    }
    _batches.push_back({first, 0, shape, blend});
}

inline void ParticleDrawList::Add(const ParticleInstance& p) {
    if (_batches.empty()) Begin(ParticleShape::Circle, BlendMode::Transparent);
    _particles.push_back(p);
    ++_batches.back().count;
}

}  // namespace sf
