/*
 * Runs the pooled lives of an enemy. Init builds the state machine and must come before the first
 * Refresh, which resets the life and enters the select state; Update then ticks the machine.
 * States and transitions talk through flags: SelectAction raises the move or attack flag,
 * TryKillMe the dead one, and the transitions read them. Die calls DropMoney and later RemoveBody,
 * whose last tween hands the object back through ReturnToPool.
 */
#include "game/enemies/Enemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/common/Helper.h"
#include "game/common/StateMachine.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyPool.h"
#include "game/enemies/ApplyDamage.h"
#include "game/enemies/Die.h"
#include "game/enemies/HpBarView.h"
#include "game/enemies/MoveToWayPoint.h"
#include "game/enemies/SelectAction.h"
#include "game/enemies/TargetForEnemy.h"
#include "game/services/GameSounds.h"
#include "game/services/Trace.h"

namespace sf {
namespace {

const int kHitState = Animator::StringToHash("Hit");
constexpr int kHitLayer = 1;

// Ids of enemy lives, for the trace: one counter per run.
int s_lastTraceId = 0;
const bool s_traceIdReset = StaticState::Register([] { s_lastTraceId = 0; });

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// StateMachine and IState, and the unique_ptr members need the complete types to delete them.
Enemy::Enemy() = default;
Enemy::~Enemy() = default;

int Enemy::KillAllLiving(Scene& scene) {
    int killed = 0;
    for (Enemy* enemy : scene.FindObjectsOfType<Enemy>())
        if (!enemy->IsDead() && enemy->_currentHitPoints > 0) {
            // Damage equal to the remaining hit points lands on exactly zero, so each enemy
            // counted here really dies by this call.
            enemy->TryKillMe(enemy->_currentHitPoints);
            ++killed;
        }
    return killed;
}

void Enemy::Init(int hitPoints, int damage, float cooldown, float speed) {
    (void)s_traceIdReset;
    _damage = damage;
    _hitPoints = hitPoints;
    _currentHitPoints = hitPoints;
    _attackCooldown = cooldown;
    _speed = speed;
    if (_agent) _agent->speed = speed;
    // The spawner listens to each life's death: room for it from the start, not at the first life.
    OnEnemyDeath.Reserve(2);

    _stateMachine = std::make_unique<StateMachine>();
    // Qualified because inside this class the plain name SelectAction means the method, not the
    // state.
    auto select = std::make_unique<sf::SelectAction>(*this);
    auto move = std::make_unique<MoveToWayPoint>(*this, _agent, _animator);
    auto attack = std::make_unique<ApplyDamage>(*this, _attackCooldown, _animator);
    auto die = std::make_unique<Die>(*this, _animator);

    // Select and move alternate along the route until the last point, where select leads to attack
    // instead. Attack has no transition of its own; only the one to die, open from any state,
    // leads out of it. Arrival is measured in 3D, so a height difference counts towards
    // kReachDistance too.
    _stateMachine->AddTransition(*select, *move, [this] { return _needToMove; });
    _stateMachine->AddTransition(
        *move, *select, [this] { return Vec3::Distance(transform().position(), _currentTarget) < kReachDistance; });
    _stateMachine->AddTransition(*select, *attack, [this] { return _needToAttack; });
    _stateMachine->AddAnyTransition(*die, [this] { return _isDead; });

    // Taken before the moves below, which leave the local pointers null. The state objects
    // themselves stay where they are, so the references given to the transitions remain good.
    _selectAction = select.get();
    _states.clear();
    _states.push_back(std::move(select));
    _states.push_back(std::move(move));
    _states.push_back(std::move(attack));
    _states.push_back(std::move(die));
}

void Enemy::Refresh(const std::vector<Vec3>& route, IDamageable* damageTaker, MoneyPool* pool,
                    TargetForEnemy* targetForEnemy) {
    _isDead = false;
    _needToAttack = false;
    _needToMove = false;
    _targetIndex = 0;
    _targetPoints.assign(route.begin(), route.end());  // keeps its capacity across lives
    _damageTarget = damageTaker;
    // IDamageable is no Component, so the cast finds the one behind it, whose Ref can tell when
    // the target is destroyed. A null target, or one that is not a Component, gives null here, and
    // ApplyDamageToTarget then does nothing.
    _damageTargetLife = dynamic_cast<Component*>(damageTaker);
    _moneyPool = pool;
    _currentHitPoints = _hitPoints;
    if (hpBarView) hpBarView->Init(_hitPoints);
    _targetForEnemy = targetForEnemy;
    // RemoveBody left the previous life's body shrunk to zero and sunk; the scale is restored here
    // and the height by the first route point.
    transform().SetLocalScale(Vec3::One());
    if (!_targetPoints.empty()) transform().SetPosition(_targetPoints[0]);
    _traceId = ++s_lastTraceId;
    // Last, so that the state machine starts on the new life's route, target and cleared flags.
    _stateMachine->SetState(*_selectAction);
}

void Enemy::Update() {
    if (_stateMachine) _stateMachine->Tick();
}

// Refresh puts the enemy on point 0. With three points the first call aims at index 1, the second
// at index 2, and the third finds 2 + 1 == 3 and asks for the attack. A route of one point attacks
// at once.
void Enemy::SelectAction() {
    if (_targetIndex + 1 == static_cast<int>(_targetPoints.size())) {
        _needToAttack = true;  // standing at the slot
        return;
    }
    _targetIndex += 1;
    _currentTarget = _targetPoints[static_cast<size_t>(_targetIndex)];
    _needToMove = true;
}

// Returns whether the enemy is down. With 5 hit points, a hit of 3 leaves 2 and returns false; the
// next leaves -1 and returns true. Further hits on the body return true at the first line, which
// keeps the death event, the trace and the slot's release to once per life.
bool Enemy::TryKillMe(int damage) {
    if (_currentHitPoints <= 0) return true;
    _currentHitPoints -= damage;
    HitFlash();
    GameSounds::Play(_currentHitPoints > 0 ? GameSound::Hit : GameSound::EnemyFell);
    if (hpBarView) hpBarView->SetHpValue(_currentHitPoints);
    // One reaction at a time: an earlier one ending would drop the layer in the middle of this
    // one, and a reaction per hit would hold a routine frame per bullet in flight.
    if (IsRoutineRunning(_hitReaction)) StopRoutine(_hitReaction);
    _hitReaction = StartRoutine(HitReaction());
    if (_currentHitPoints > 0) return false;

    _isDead = true;
    if (hpBarView) hpBarView->Hide();
    Trace::Emit("EnemyKilled", "id", _traceId);
    OnEnemyDeath.Raise(this);
    // The slot is free at once, long before the body has sunk.
    if (TargetForEnemy* slot = _targetForEnemy.Get()) slot->ReleaseTarget();
    return true;
}

Transform& Enemy::TargetToDamage() { return _targetToBullets ? *_targetToBullets : transform(); }

void Enemy::ApplyDamageToTarget() {
    // The raw pointer is used only while the Ref says its object still exists.
    if (!_damageTarget || !_damageTargetLife) return;
    // A target that is down (the base has fallen) takes no more hits: the enemy stops hitting.
    if (_damageTarget->TryKillMe(_damage)) {
        _damageTarget = nullptr;
        _damageTargetLife.Reset();
        return;
    }
    // Reached only when the target is still standing after the hit; the blow that brings it down
    // returns above without a TakeHit.
    if (TargetForEnemy* slot = _targetForEnemy.Get()) slot->TakeHit();
}

void Enemy::RotateTowardsTarget() {
    if (TargetForEnemy* slot = _targetForEnemy.Get())
        scene().tweens().LookAt(transform(), slot->RotationTarget(), kTurnTime);
}

Enemy* Enemy::Of(Collider& collider) {
    if (Enemy* enemy = collider.gameObject().GetComponent<Enemy>()) return enemy;
    if (Rigidbody* body = collider.attachedRigidbody()) return body->gameObject().GetComponent<Enemy>();
    return nullptr;
}

// Without a pool nothing drops. Both authored points are optional and fall back to the enemy's own
// transform.
void Enemy::DropMoney() {
    MoneyPool* pool = _moneyPool.Get();
    if (!pool) return;
    Money* money = pool->Take();
    money->InitJump(kMoneyDrop, TargetToDamage().position(), _targetToDropMoney ? _targetToDropMoney : &transform());
}

// Sinking and shrinking start together. The shrink takes 3.5 s against 1.8 s for the sinking, so
// it is the one that returns the body; if the sinking ended later, it would still be pulling down
// an enemy already back in the pool. Only the height is driven, x and z being read afresh at each
// step.
void Enemy::RemoveBody() {
    TweenManager& tweens = scene().tweens();
    tweens
        .Float(gameObject(), transform().position().y, kSinkDepth, kSinkTime,
               [this](float y) {
                   Vec3 p = transform().position();
                   transform().SetPosition({p.x, y, p.z});
               })
        .SetEase(Ease::Linear);
    tweens.Scale(transform(), 0.0f, kShrinkTime).SetEase(Ease::InCirc).OnComplete([this] { ReturnToPool(); });
}

void Enemy::ReturnToPool() {
    if (_returnToPool) _returnToPool(this);
}

void Enemy::HitFlash() {
    // A hit during a flash neither restarts nor prolongs it, so the slowdown lasts one flash even
    // under steady fire.
    if (_isPlayingTakeDmg) return;
    if (_agent) _agent->speed = kFlashSpeed;
    _isPlayingTakeDmg = true;
    FlashTo(_hitColor, false);
}

// Runs twice per flash: to the hit colour, then, called from its own completion, back to black. At
// 0.1 s a half the agent is slow for about 0.2 s. The start colour is copied first because
// ApplyEmission overwrites _emission at every step.
void Enemy::FlashTo(Color to, bool back) {
    const Color from = _emission;
    scene()
        .tweens()
        .Float(gameObject(), 0, 1, _hitDuration, [this, from, to](float t) { ApplyEmission(Color::Lerp(from, to, t)); })
        .OnComplete([this, back] {
            if (!back) {
                FlashTo(Color::Black(), true);
                return;
            }
            _isPlayingTakeDmg = false;
            // Its own kind's speed: a boss must not speed up, nor a fast one slow down.
            if (_agent) _agent->speed = _speed;
        });
}

void Enemy::ApplyEmission(Color c) {
    _emission = c;
    if (_renderer) _renderer->sharedMaterial()->SetEmissionColor(c);
}

// If a new hit stops this routine during the wait, the layer stays at full weight, and the routine
// that replaces it lowers it after its own full wait.
Routine Enemy::HitReaction() {
    if (_animator) {
        _animator->Play(kHitState, kHitLayer);
        _animator->SetLayerWeight(kHitLayer, 1);
    }
    co_await Helper::GetWait(kHitReactionTime);
    if (_animator) _animator->SetLayerWeight(kHitLayer, 0);
}

}  // namespace sf
