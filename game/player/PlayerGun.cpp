/*
 * Trigger callbacks keep a list of enemies in range, and one shooting routine works through it.
 * Each pass of the routine keeps or picks a target, moves the aim point onto it, then fires; the
 * bullet's arrival applies the damage, and a kill takes the enemy off the list. The routine ends
 * when it finds the list empty. The steps are linked by callbacks that run later and share the
 * current target, so each one reads it afresh.
 */
#include "game/player/PlayerGun.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenManager.h"
#include "game/cannons/Bullet.h"
#include "game/cannons/BulletPool.h"
#include "game/carrying/FollowingStack.h"
#include "game/common/Helper.h"
#include "game/enemies/Enemy.h"
#include "game/player/DamageUpgradeView.h"
#include "game/player/GunView.h"
#include "game/services/GameSounds.h"
#include "game/services/Trace.h"
#include "game/upgrades/UpgradableParameters.h"

namespace sf {

PlayerGun::PlayerGun() {
    // A range rarely holds more than a wave's worth; the list then never grows in play.
    _enemiesInRange.reserve(32);
}

void PlayerGun::EnableTrigger() {
    if (_trigger) _trigger->SetEnabled(true);
}

void PlayerGun::DisableTrigger() {
    if (_trigger) _trigger->SetEnabled(false);
}

void PlayerGun::SetPool(BulletPool* pool) { _pool = pool; }

// Hands over a target that was set before the animator; SetGunPointTarget passes on later changes
// itself.
void PlayerGun::Awake() {
    if (_animator) _animator->SetAimTarget(_gunPointTarget.Get());
}

void PlayerGun::SetGunPointTarget(Transform* target) {
    _gunPointTarget = target;
    if (_animator) _animator->SetAimTarget(target);
}

// Range --------------------------------------------------------------------------------------

void PlayerGun::OnTriggerEnter(Collider& self, Collider& other) {
    // The character's body and its touch volume share this object; only the range counts.
    if (&self != _trigger) return;
    Enemy* enemy = Enemy::Of(other);
    if (!enemy) return;
    // An enemy is listed at most once, because RemoveEnemy erases a single entry and a second one
    // would keep the gun shooting.
    if (!enemy->IsDead() && !InRange(enemy)) _enemiesInRange.emplace_back(enemy);
    StartShootingIfEmptyHanded();
}

void PlayerGun::OnTriggerStay(Collider& self, Collider& /*other*/) {
    // An enemy that came into range while the hands were full is shot once they are empty,
    // without first having to leave the range and come back.
    if (&self != _trigger || IsShooting() || _enemiesInRange.empty()) return;
    StartShootingIfEmptyHanded();
}

// A missing stack counts as empty hands. The IsShooting test keeps a second routine from running
// beside the first.
void PlayerGun::StartShootingIfEmptyHanded() {
    // Once running, the gun keeps shooting whatever is carried.
    const bool emptyHanded = !_stack || _stack->Count() == 0;
    if (!IsShooting() && !_enemiesInRange.empty() && emptyHanded)
        _bulletShotRoutine = StartRoutine(BulletShotRoutine());
}

void PlayerGun::OnTriggerExit(Collider& self, Collider& other) {
    if (&self != _trigger) return;
    if (Enemy* enemy = Enemy::Of(other)) RemoveEnemy(enemy);
}

bool PlayerGun::InRange(const Enemy* enemy) const {
    return std::any_of(_enemiesInRange.begin(), _enemiesInRange.end(),
                       [enemy](const Ref<Enemy>& e) { return e.Get() == enemy; });
}

// Does nothing for an enemy that is not listed, so a kill and a range exit may both report the
// same one, in either order.
void PlayerGun::RemoveEnemy(const Enemy* enemy) {
    auto it = std::find_if(_enemiesInRange.begin(), _enemiesInRange.end(),
                           [enemy](const Ref<Enemy>& e) { return e.Get() == enemy; });
    if (it != _enemiesInRange.end()) _enemiesInRange.erase(it);
}

Enemy* PlayerGun::SelectEnemy() {
    if (_enemiesInRange.empty()) return nullptr;
    const int index = Random::Range(0, static_cast<int>(_enemiesInRange.size()));
    return _enemiesInRange[static_cast<size_t>(index)].Get();
}

// Shooting -----------------------------------------------------------------------------------

void PlayerGun::SetAimWeight(float weight) {
    if (_animator) _animator->SetAimWeight(weight);
}

Routine PlayerGun::BulletShotRoutine() {
    _target = SelectEnemy();
    if (GunView* gun = _gunView ? _gunView->Current() : nullptr) gun->Show();
    SetAimWeight(1);
    StartRoutine(RaiseArm());
    while (true) {
        // Tested once per pass, so after the last kill the arm stays up until the current wait is
        // over.
        if (_enemiesInRange.empty()) {
            _bulletShotRoutine = {};
            StartRoutine(LowerArm());
            // The model current now: a damage bought while shooting swapped it in the hand.
            if (GunView* gun = _gunView ? _gunView->Current() : nullptr) gun->Hide();
            SetAimWeight(0);
            co_return;
        }
        Enemy* target = _target.Get();
        // A living target still in range is kept from shot to shot; a new random pick is made only
        // when it is lost.
        if (!target || target->IsDead() || !InRange(target)) _target = SelectEnemy();

        if (Enemy* aimed = _target.Get()) {
            if (Transform* point = _gunPointTarget.Get()) {
                // The move ends after this pass has gone on, so the callback holds a Ref and does
                // nothing if the gun is gone by then.
                Ref<PlayerGun> self(this);
                scene().tweens().Move(*point, aimed->TargetToDamage().position(), kAimTime).OnComplete([self] {
                    if (PlayerGun* gun = self.Get()) gun->Fire();
                });
            } else {
                Fire();
            }
        }
        const float fireSpeed = _parameters ? _parameters->FireSpeed() : 1.0f;
        // A cooldown of 1 at fire speed 2 waits 0.5 seconds; a speed of 0 or less falls back to
        // the plain cooldown instead of dividing by it. The speed is read on each pass, so an
        // upgrade counts from the next wait. Every pass that goes on must reach this wait, or the
        // loop would never yield.
        co_await Helper::GetWait(fireSpeed > 0 ? _shotCooldown / fireSpeed : _shotCooldown);
    }
}

void PlayerGun::Fire() {
    // The target of this moment: another one if the first died or left during the aiming.
    Enemy* target = _target.Get();
    if (!target) return;
    BulletPool* pool = _pool.Get();
    if (!pool || !pool->HasKind(BulletType::PlayerBullet)) {
        if (!_reportedNoBullets) {
            _reportedNoBullets = true;
            Log::ErrorF("PlayerGun '", gameObject().name(),
                        "': no bullet pool with a template of the player's bullet; it cannot fire");
        }
        return;
    }
    GunView* gun = _gunView ? _gunView->Current() : nullptr;
    Bullet* bullet = pool->Take(BulletType::PlayerBullet);
    bullet->Refresh(gun ? gun->MuzzleTransform() : transform());
    Ref<PlayerGun> self(this);
    bullet->FlyToTarget(target->TargetToDamage(), kFlyTime, [self] {
        if (PlayerGun* owner = self.Get()) owner->BulletArrived();
    });
    Trace::Emit("GunFired", "enemy", target->TraceId());
    GameSounds::Play(GameSound::GunShot);
}

// Damage is read on arrival, so an upgrade bought during the flight already counts.
void PlayerGun::BulletArrived() {
    Enemy* target = _target.Get();
    if (target && _parameters && target->TryKillMe(_parameters->Damage())) RemoveEnemy(target);
}

// Adds each frame's share of kArmBlendTime: frames of 0.1 seconds give about 0.29, 0.57, 0.86 and
// 1.14. The weight is clamped and written before the exit test, so the last frame sets exactly 1.
Routine PlayerGun::RaiseArm() {
    float percent = 0;
    while (true) {
        percent += Time::deltaTime() / kArmBlendTime;
        if (_animator) _animator->SetLayerWeight(kArmLayer, std::min(percent, 1.0f));
        if (percent >= 1) co_return;
        co_await NextFrame{};
    }
}

// Mirrors RaiseArm, with the clamp at 0 so that an overshooting last frame leaves no negative
// weight.
Routine PlayerGun::LowerArm() {
    float percent = 0;
    while (true) {
        percent += Time::deltaTime() / kArmBlendTime;
        if (_animator) _animator->SetLayerWeight(kArmLayer, std::max(1 - percent, 0.0f));
        if (percent >= 1) co_return;
        co_await NextFrame{};
    }
}

}  // namespace sf
