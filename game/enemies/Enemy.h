// A pooled enemy: walks its route to an attack slot at the base, hits the slot's building at
// a fixed rate until it is killed, then drops money, sinks into the ground and goes back to
// its pool. Driven by a four-state machine built once and kept across its pooled lives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/common/IPoolable.h"
#include "game/enemies/IDamageable.h"

namespace sf {

class Collider;

class Animator;
class Canvas;
class HpBarView;
class IState;
class MeshRenderer;
class MoneyPool;
class NavAgent;
class StateMachine;
class TargetForEnemy;
class Scene;
class Transform;

class Enemy : public Component, public IPoolable<Enemy>, public IDamageable {
public:
    static constexpr float kReachDistance = 1.3f;    ///< metres from a route point that count as there
    static constexpr float kFlashSpeed = 1.5f;       ///< m/s while the hit flash runs
    static constexpr int32_t kMoneyDrop = 5;         ///< money in the pickup a killed enemy leaves
    static constexpr float kRemoveBodyDelay = 2.8f;  ///< seconds from the killing hit to the sinking

    /// The enemy a collider belongs to: on the collider's object, or on its body's (a range's
    /// trigger meets the enemy's parts).
    static Enemy* Of(Collider& collider);
    static constexpr float kSinkDepth = -1.5f;       ///< world height the body sinks to
    static constexpr float kSinkTime = 1.8f;         ///< seconds
    static constexpr float kShrinkTime = 3.5f;       ///< seconds; the body is back in the pool after it
    static constexpr float kHitReactionTime = 0.5f;  ///< seconds the hit layer stays up
    static constexpr float kTurnTime = 0.25f;        ///< seconds to face the building

    /// Raised once, at the killing hit.
    Event<Enemy*> OnEnemyDeath;

    Enemy();
    ~Enemy() override;

    /// Every living enemy of the scene takes a killing hit through TryKillMe (the developer
    /// command "kill_enemies"); returns how many.
    static int KillAllLiving(Scene& scene);

    /// Once per enemy object, by the pool's factory: tuning and the state machine.
    void Init(int hitPoints, int damage, float cooldown, float speed);
    /// A new life: the route (ending with the slot's stand point), the building to hit, the
    /// money pool for the drop and the reserved slot. Speed, rotation and the flash flag carry over.
    void Refresh(const std::vector<Vec3>& route, IDamageable* damageTaker, MoneyPool* pool,
                 TargetForEnemy* targetForEnemy);

    /// Room for a route of `points` points in every life.
    void ReserveRoute(size_t points) { _targetPoints.reserve(points); }

    void SetReturnAction(std::function<void(Enemy*)> returnAction) override { _returnToPool = std::move(returnAction); }
    void ReturnToPool() override;

    bool TryKillMe(int damage) override;
    Transform& TargetToDamage() override;
    bool TryGetTargetForEnemy(TargetForEnemy*& target) override {
        target = nullptr;
        return false;
    }

    // Steps of the states.
    void SelectAction();
    void ApplyDamageToTarget();
    void RotateTowardsTarget();
    void DropMoney();
    void RemoveBody();

    Vec3 CurrentTarget() const { return _currentTarget; }
    void SetCurrentTarget(Vec3 p) { _currentTarget = p; }
    bool NeedToAttack() const { return _needToAttack; }
    void SetNeedToAttack(bool v) { _needToAttack = v; }
    bool NeedToMove() const { return _needToMove; }
    void SetNeedToMove(bool v) { _needToMove = v; }
    bool IsDead() const { return _isDead; }

    int CurrentHitPoints() const { return _currentHitPoints; }
    int TargetIndex() const { return _targetIndex; }
    const std::vector<Vec3>& TargetPoints() const { return _targetPoints; }
    bool IsPlayingTakeDmg() const { return _isPlayingTakeDmg; }
    TargetForEnemy* Slot() const { return _targetForEnemy.Get(); }
    NavAgent* Agent() const { return _agent; }
    Animator* AnimatorComponent() const { return _animator; }
    /// Emission colour of the body now (the hit flash).
    Color EmissionColor() const { return _emission; }
    /// Stable within a run: a new id for every life.
    int TraceId() const { return _traceId; }

    // Authored: parts of the enemy's own tree.
    void SetAgent(NavAgent* agent) { _agent = agent; }
    void SetAnimator(Animator* animator) { _animator = animator; }
    void SetTargetToBullets(Transform* t) { _targetToBullets = t; }
    void SetTargetToDropMoney(Transform* t) { _targetToDropMoney = t; }
    void SetHpBarView(HpBarView* bar) { hpBarView = bar; }
    /// Its material flashes on hits. The template gives each enemy a material of its own that
    /// all its parts share, so the whole body flashes.
    void SetRenderer(MeshRenderer* renderer) { _renderer = renderer; }
    void SetHitColor(Color c) { _hitColor = c; }
    /// Seconds of each half of the hit flash.
    void SetHitDuration(float seconds) { _hitDuration = seconds; }
    void SetCanvas(Canvas* canvas) { _canvas = canvas; }

    void Update() override;

private:
    void HitFlash();
    void FlashTo(Color to, bool back);
    void ApplyEmission(Color c);
    Routine HitReaction();

    NavAgent* _agent = nullptr;
    Animator* _animator = nullptr;
    Transform* _targetToBullets = nullptr;
    Transform* _targetToDropMoney = nullptr;
    HpBarView* hpBarView = nullptr;
    MeshRenderer* _renderer = nullptr;
    Color _hitColor = Color::White();
    float _hitDuration = 0.1f;
    Canvas* _canvas = nullptr;
    Ref<MoneyPool> _moneyPool;
    std::function<void(Enemy*)> _returnToPool;
    std::unique_ptr<StateMachine> _stateMachine;
    std::vector<std::unique_ptr<IState>> _states;
    IState* _selectAction = nullptr;
    IDamageable* _damageTarget = nullptr;
    Ref<Component> _damageTargetLife;  ///< whether _damageTarget still exists
    std::vector<Vec3> _targetPoints;
    int _targetIndex = 0;
    float _attackCooldown = 1;
    float _speed = 0;  ///< m/s, the kind's own; the agent is back at it after every flash
    int _damage = 0;
    int _hitPoints = 0;
    int _currentHitPoints = 0;
    Ref<TargetForEnemy> _targetForEnemy;
    bool _isPlayingTakeDmg = false;
    /// The running hit reaction: a new hit starts it again, so an enemy under fire holds one.
    RoutineHandle _hitReaction;
    Vec3 _currentTarget{};
    bool _needToAttack = false;
    bool _needToMove = false;
    bool _isDead = false;
    Color _emission = Color::Black();
    int _traceId = 0;
};

}  // namespace sf
