// A bullet in flight: a pooled visual that flies in a straight line to a point over a fixed
// time, plays its impact there and goes back to its pool. The shooter applies the damage.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SmallFunction.h"
#include "game/common/IPoolable.h"
#include "game/data/BulletType.h"

namespace sf {

class ParticleEffect;
class Transform;

class Bullet : public Component, public IPoolable<Bullet> {
public:
    using Completion = SmallFunction<void()>;

    /// Places the bullet and its effects at a muzzle; the bullet object keeps its rotation.
    void Refresh(const Transform& muzzleTransform);
    /// Fires at where `target` is now, over `flyTime` seconds; on arrival plays the impact where
    /// the target is then and calls `doOnComplete` (may be empty).
    void FlyToTarget(Transform& target, float flyTime, Completion doOnComplete);

    void SetReturnAction(std::function<void(Bullet*)> returnAction) override {
        _returnToPool = std::move(returnAction);
    }
    void ReturnToPool() override;

    BulletType Type() const { return _type; }
    /// The projectile is on its way.
    bool IsFlying() const { return _isFlying; }
    ParticleEffect* Flash() const { return _flash; }
    ParticleEffect* Projectile() const { return _projectile; }
    ParticleEffect* Hit() const { return _hit; }

    // Authored: parts of the bullet's own tree.
    void SetType(BulletType type) { _type = type; }
    void SetFlash(ParticleEffect* e) { _flash = e; }
    /// Its object is the part that moves.
    void SetProjectile(ParticleEffect* e) { _projectile = e; }
    void SetHit(ParticleEffect* e) { _hit = e; }

private:
    void Arrive();
    void ShotEnd(Vec3 pos);

    ParticleEffect* _flash = nullptr;
    ParticleEffect* _projectile = nullptr;
    ParticleEffect* _hit = nullptr;
    std::function<void(Bullet*)> _returnToPool;
    BulletType _type = BulletType::PlayerBullet;
    bool _isFlying = false;
    Ref<Transform> _target;  ///< where the impact plays on arrival
    Vec3 _aimedAt{};         ///< where the projectile flies
    Completion _doOnComplete;
};

}  // namespace sf
