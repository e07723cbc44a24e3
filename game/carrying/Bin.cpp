#include "game/carrying/Bin.h"

#include "engine/anim/Animator.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/carrying/Resource.h"
#include "game/carrying/ResourceSettings.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyPool.h"

namespace sf {

void Bin::SetResourceTarget(Transform* target) { _resourceTarget = target; }
void Bin::SetMoneyTarget(Transform* target) { _moneyTarget = target; }
void Bin::SetMoneyPool(MoneyPool* pool) { _moneyPool = pool; }
void Bin::SetAnimator(Animator* animator) { _animator = animator; }

bool Bin::TryTransferToMe(Resource* resource) {
    if (!resource) return false;
    SF_ASSERT(resource->ResourceSettings(), "an item without settings thrown into the bin");
    if (Animator* animator = _animator.Get()) animator->Play("trashcan_Open1");

    Transform& item = resource->transform();
    TweenManager& tweens = scene().tweens();
    tweens.Scale(item, 0.0f, kShrinkTime).SetEase(Ease::InCubic);
    const Vec3 landing = _resourceTarget ? _resourceTarget->position() : transform().position();
    // The tween belongs to the item, so the item is alive when it completes; the lid is
    // reached through a weak handle in case the bin goes first.
    tweens.Jump(item, landing, kJumpHeight, 1, kJumpTime)
        .OnComplete([object = &item.gameObject(), animator = _animator] {
            object->scene().Destroy(object, kDestroyDelay);
            if (Animator* lid = animator.Get()) lid->Play("trashcan");
        });

    // What was paid for it, not its price: a pack an assistant's machine made for free is
    // thrown away for nothing.
    if (MoneyPool* pool = _moneyPool.Get(); pool && resource->PaidPrice() > 0)
        pool->Take()->InitJump(resource->PaidPrice(), transform().position(), _moneyTarget.Get());
    return true;
}

}  // namespace sf
