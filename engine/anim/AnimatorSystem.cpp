#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace sf {

AnimatorSystem::AnimatorSystem(Scene& scene) {
    (void)scene;
    _animators.reserve(64);
}

void AnimatorSystem::Add(Animator* animator) {
    if (std::find(_animators.begin(), _animators.end(), animator) == _animators.end()) _animators.push_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
    // Keeps the order, so animators advance in the order they were enabled.
    auto it = std::find(_animators.begin(), _animators.end(), animator);
    if (it != _animators.end()) _animators.erase(it);
}

void AnimatorSystem::OnAnimate(float dt) {
    // Advancing never enables or disables components, so the list is stable during the walk.
    for (Animator* a : _animators) a->Advance(dt);
}

}  // namespace sf
