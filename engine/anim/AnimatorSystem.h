// Advances every enabled Animator once per frame, after Update, routines and tweens have set
// their parameters and before LateUpdate, where rigs read the result.
#pragma once

#include <vector>

#include "engine/core/Scene.h"

namespace sf {

class Animator;

class AnimatorSystem : public ISceneSystem {
public:
    explicit AnimatorSystem(Scene& scene);

    void Add(Animator* animator);
    void Remove(Animator* animator);
    int count() const { return static_cast<int>(_animators.size()); }

    void OnAnimate(float dt) override;

private:
    std::vector<Animator*> _animators;
};

}  // namespace sf
