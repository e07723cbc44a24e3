#include "engine/fx/ParticleSimulation.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/fx/ParticleEffect.h"

namespace sf {

ParticleSimulation::ParticleSimulation(Scene& scene) {
    (void)scene;
    _effects.reserve(128);
}

void ParticleSimulation::Add(ParticleEffect* effect) {
    if (std::find(_effects.begin(), _effects.end(), effect) == _effects.end()) _effects.push_back(effect);
}

void ParticleSimulation::Remove(ParticleEffect* effect) {
    auto it = std::find(_effects.begin(), _effects.end(), effect);
    if (it != _effects.end()) _effects.erase(it);
}

void ParticleSimulation::OnAfterLateUpdate() {
    // Simulating never enables or disables components, so the list is stable during the walk.
    float dt = Time::deltaTime();
    for (ParticleEffect* e : _effects)
        if (e->IsPlaying()) e->Simulate(dt);
}

}  // namespace sf
