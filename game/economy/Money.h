// A money pickup. As loot it jumps out of a killed enemy (or the bin), lies pulsing on the
// ground and, when the character touches it, flies into the character and pays its amount
// into the wallet on arrival. The same objects serve as worthless coins thrown into pay zones.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenManager.h"
#include "game/common/IPoolable.h"

namespace sf {

class Collider;
class Rigidbody;
class Transform;

class Money : public Component, public IPoolable<Money> {
public:
    /// Raised when a pickup starts its flight to a collector.
    Event<> OnCollected;

    /// Loot worth `amount` that jumps from `spawnPoint` to land near `target`.
    void InitJump(int32_t amount, Vec3 spawnPoint, Transform* target);
    /// A worthless coin that jumps from `spawnPoint` into `target` and vanishes.
    void PayJump(Vec3 spawnPoint, Transform* target);
    /// Flies into `target` over `timer` seconds, then pays its amount into the wallet. Ignored
    /// while the pickup is already flying or is a paying coin.
    void JumpToCollector(Transform* target, float timer);
    /// A motionless pickup worth `amount` at `spawnPoint` (the tutorial's).
    void TutorialInit(int32_t amount, Vec3 spawnPoint);

    void SetReturnAction(std::function<void(Money*)> returnAction) override { _returnToPool = std::move(returnAction); }
    void ReturnToPool() override;

    bool IsCollected() const { return _isCollected; }
    int32_t Amount() const { return _amount; }
    /// The pickup is found by the character through this trigger, also while the body's
    /// collider is off (a tutorial pickup lies still with it off).
    bool IsPickupCollider(const Collider& collider) const { return &collider == _pickupTrigger; }

    // Authored: parts of the pickup's own object.
    void SetRigidbody(Rigidbody* body) { _rigidbody = body; }
    void SetCollider(Collider* collider) { _collider = collider; }
    void SetPickupTrigger(Collider* trigger) { _pickupTrigger = trigger; }

private:
    void Jump(Vec3 spawnPoint, Transform* target, float time, float height, float rndRadius, bool starAnimate);
    void StartAnimate();
    void SetLoot(bool loot);
    Routine JumpToCollectorRoutine(Ref<Transform> target, float timer);

    Rigidbody* _rigidbody = nullptr;
    Collider* _collider = nullptr;
    Collider* _pickupTrigger = nullptr;
    Tween _scaleTween;
    Tween _jumpTween;
    int32_t _amount = 0;
    std::function<void(Money*)> _returnToPool;
    bool _isCollected = false;
};

}  // namespace sf
