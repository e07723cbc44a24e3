// The trash can: takes any item the courier offers, throws it in and pays back what was paid for
// it as a money pickup (nothing for an item made for free).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/carrying/IReceiver.h"

namespace sf {

class Animator;
class MoneyPool;
class Transform;

class Bin : public Component, public IReceiver {
public:
    static constexpr float kShrinkTime = 0.65f;   ///< seconds the thrown item shrinks to nothing
    static constexpr float kJumpTime = 0.7f;      ///< seconds of the throw
    static constexpr float kJumpHeight = 5;       ///< metres
    static constexpr float kDestroyDelay = 0.5f;  ///< seconds after landing the item is removed
    /// Seconds of standing still before the first throw: walking past on the way to a cannon
    /// must never cost the stack.
    static constexpr float kStandStillTime = 0.8f;

    /// Takes every item (an empty entry is refused: there is nothing to throw or pay for).
    bool TryTransferToMe(Resource* resource) override;
    float StandStillTime() const override { return kStandStillTime; }

    // Authored.
    void SetResourceTarget(Transform* target);
    void SetMoneyTarget(Transform* target);
    void SetMoneyPool(MoneyPool* pool);
    /// Plays the lid states "trashcan_Open1" and "trashcan".
    void SetAnimator(Animator* animator);

private:
    Ref<Transform> _resourceTarget;
    Ref<Transform> _moneyTarget;
    Ref<MoneyPool> _moneyPool;
    Ref<Animator> _animator;
};

}  // namespace sf
