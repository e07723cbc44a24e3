/*
 * Reads the slot's standing and facing positions from their transforms at every call, and plays
 * the hit particles when some are set.
 */
#include "game/enemies/TargetForEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/fx/ParticleEffect.h"

namespace sf {

Vec3 TargetForEnemy::FollowTarget() const { return (_followTarget ? *_followTarget : transform()).position(); }

Vec3 TargetForEnemy::RotationTarget() const { return (_rotationTarget ? *_rotationTarget : transform()).position(); }

void TargetForEnemy::TakeHit() {
    if (_hitParticles) _hitParticles->Play();
}

}  // namespace sf
