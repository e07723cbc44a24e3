// The character's hand gun: enemies entering its range while the stack is empty start it; it
// raises the arm, shows the gun model of the damage level and shoots player bullets at a random
// enemy in range, at the fire-speed upgrade's rate, until none is left, then lowers the arm.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace sf {

class Animator;
class BulletPool;
class Collider;
class DamageUpgradeView;
class Enemy;
class FollowingStack;
class Transform;
class UpgradableParameters;

class PlayerGun : public Component {
public:
    static constexpr int kArmLayer = 2;            ///< the animator layer of the raised arm
    static constexpr float kArmBlendTime = 0.35f;  ///< seconds the arm takes to rise or drop
    static constexpr float kAimTime = 0.15f;       ///< seconds the aim point moves onto the target
    static constexpr float kFlyTime = 0.15f;       ///< seconds a bullet flies

    PlayerGun();

    /// The gun range's trigger volume on or off.
    void EnableTrigger();
    void DisableTrigger();

    /// Enemies registered as in range, in order of entry (a dead one stays until a bullet
    /// reports it dead or it leaves).
    const std::vector<Ref<Enemy>>& EnemiesInRange() const { return _enemiesInRange; }
    bool IsShooting() const { return IsRoutineRunning(_bulletShotRoutine); }
    /// The enemy the gun aims at now; empty while idle.
    Enemy* Target() const { return _target.Get(); }

    // Authored.
    /// The gun range, on the character's own tree.
    void SetTrigger(Collider* trigger) { _trigger = trigger; }
    /// The level's bullet pool; the level builder hands it over.
    void SetPool(BulletPool* pool);
    void SetParameters(UpgradableParameters* parameters) { _parameters = parameters; }
    void SetStack(FollowingStack* stack) { _stack = stack; }
    /// Seconds between shots at fire speed 1.
    void SetShotCooldown(float seconds) { _shotCooldown = seconds; }
    float ShotCooldown() const { return _shotCooldown; }
    /// The point the arm aims at, moved onto each target before a shot.
    void SetGunPointTarget(Transform* target);
    void SetGunView(DamageUpgradeView* view) { _gunView = view; }
    /// Its layer 2 is the raised arm; its aim weight is the arm's aim constraint.
    void SetAnimator(Animator* animator) { _animator = animator; }

    void Awake() override;
    void OnTriggerEnter(Collider& self, Collider& other) override;
    void OnTriggerStay(Collider& self, Collider& other) override;
    void OnTriggerExit(Collider& self, Collider& other) override;

private:
    void StartShootingIfEmptyHanded();
    bool InRange(const Enemy* enemy) const;
    void RemoveEnemy(const Enemy* enemy);
    Enemy* SelectEnemy();
    void SetAimWeight(float weight);
    Routine BulletShotRoutine();
    Routine RaiseArm();
    Routine LowerArm();
    void Fire();
    void BulletArrived();

    Collider* _trigger = nullptr;
    Ref<BulletPool> _pool;
    UpgradableParameters* _parameters = nullptr;
    FollowingStack* _stack = nullptr;
    float _shotCooldown = 1;  ///< seconds between shots at fire speed 1
    Ref<Transform> _gunPointTarget;
    DamageUpgradeView* _gunView = nullptr;
    Animator* _animator = nullptr;
    std::vector<Ref<Enemy>> _enemiesInRange;
    RoutineHandle _bulletShotRoutine;
    /// The routine's current target: the aiming move, the shot and the kill check each read it
    /// when they run.
    Ref<Enemy> _target;
    bool _reportedNoBullets = false;  ///< a missing pool or template is logged once
};

}  // namespace sf
