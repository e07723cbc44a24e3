// One attack slot beside a base building: where an attacking enemy stands, what it faces,
// and whether an enemy holds it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sf {

class ParticleEffect;
class Transform;

class TargetForEnemy : public Component {
public:
    bool IsOccupied() const { return _isOccupied; }
    TargetForEnemy* Occupy() {
        _isOccupied = true;
        return this;
    }
    void ReleaseTarget() { _isOccupied = false; }
    /// World position where the attacker stands (its route ends here).
    Vec3 FollowTarget() const;
    /// World position the attacker turns to face.
    Vec3 RotationTarget() const;
    /// Plays the hit particles of this slot.
    void TakeHit();

    // Authored: children of the slot, or the slot itself when not set.
    void SetFollowTarget(Transform* t) { _followTarget = t; }
    void SetRotationTarget(Transform* t) { _rotationTarget = t; }
    void SetHitParticles(ParticleEffect* effect) { _hitParticles = effect; }

private:
    Transform* _followTarget = nullptr;
    Transform* _rotationTarget = nullptr;
    ParticleEffect* _hitParticles = nullptr;
    bool _isOccupied = false;
};

}  // namespace sf
