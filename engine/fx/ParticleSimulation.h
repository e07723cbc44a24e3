// Steps every enabled ParticleEffect once per frame after LateUpdate, so particles of a
// moving effect start from where the object ended the frame. The renderer lists the effects here.
#pragma once

#include <vector>

#include "engine/core/Scene.h"

namespace sf {

class ParticleEffect;

class ParticleSimulation : public ISceneSystem {
public:
    explicit ParticleSimulation(Scene& scene);

    void Add(ParticleEffect* effect);
    void Remove(ParticleEffect* effect);
    /// Enabled effects, in the order they were enabled.
    const std::vector<ParticleEffect*>& effects() const { return _effects; }

    void OnAfterLateUpdate() override;

private:
    std::vector<ParticleEffect*> _effects;
};

}  // namespace sf
