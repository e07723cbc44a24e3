#include "game/cannons/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/tween/TweenManager.h"

namespace sf {

void Bullet::Refresh(const Transform& muzzleTransform) {
    transform().SetPosition(muzzleTransform.position());
    const Quat muzzleRotation = muzzleTransform.rotation();
    // A reused bullet's projectile is wherever its last flight ended.
    for (ParticleEffect* effect : {_flash, _projectile}) {
        if (!effect) continue;
        effect->transform().SetLocalPosition({0, 0, 0});
        effect->transform().SetRotation(muzzleRotation);
    }
}

void Bullet::FlyToTarget(Transform& target, float flyTime, Completion doOnComplete) {
    if (_flash) _flash->Play();
    Transform& moving = _projectile ? _projectile->transform() : transform();
    if (_projectile) {
        _projectile->gameObject().SetActive(true);
        _projectile->Play();
    }
    _isFlying = true;
    // The end point is fixed now: the bullet does not follow a moving target.
    _target = &target;
    _aimedAt = target.position();
    _doOnComplete = std::move(doOnComplete);
    scene().tweens().Move(moving, _aimedAt, flyTime).OnComplete([this] { Arrive(); });
}

void Bullet::Arrive() {
    // The impact shows where the target is on arrival.
    const Transform* target = _target.Get();
    ShotEnd(target ? target->position() : _aimedAt);
    _target.Reset();
    Completion done = std::move(_doOnComplete);
    _doOnComplete = nullptr;
    if (done) done();
}

void Bullet::ShotEnd(Vec3 pos) {
    _isFlying = false;
    if (_projectile) {
        _projectile->Stop();
        _projectile->gameObject().SetActive(false);
    }
    float impactTime = 0;
    if (_hit) {
        _hit->transform().SetPosition(pos);
        // Faces along the bullet object's own position taken as a direction (it stays at the muzzle).
        const Vec3 forward = transform().position();
        if (forward.SqrLength() > 1e-10f) _hit->transform().SetRotation(Quat::LookRotation(forward));
        _hit->Play();
        impactTime = _hit->duration;
    }
    Invoke(impactTime, [this] { ReturnToPool(); });
}

void Bullet::ReturnToPool() {
    if (_returnToPool) _returnToPool(this);
}

}  // namespace sf
