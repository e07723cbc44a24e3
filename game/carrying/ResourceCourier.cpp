#include "game/carrying/ResourceCourier.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/carrying/FollowingStack.h"
#include "game/carrying/IReceiver.h"
#include "game/carrying/ISource.h"
#include "game/carrying/Resource.h"
#include "game/common/Helper.h"
#include "game/services/Trace.h"
#include "game/upgrades/UpgradableParameters.h"

namespace sf {

void ResourceCourier::SetFillWaitCircle(Image* ring) { _fillWaitCircle = ring; }
void ResourceCourier::SetWaitCircleBase(GameObject* holder) { _waitCircleBase = holder; }

// The lookup on demand lets callers use the stack before Start has run; the pointer is mutable so
// this const getter can fill it.
FollowingStack& ResourceCourier::Stack() const {
    if (!_stack) _stack = GetComponent<FollowingStack>();
    SF_ASSERT(_stack, "a courier without a FollowingStack on its object");
    return *_stack;
}

UpgradableParameters& ResourceCourier::Parameters() const {
    if (!_parameters) _parameters = GetComponent<UpgradableParameters>();
    SF_ASSERT(_parameters, "a courier without UpgradableParameters on its object");
    return *_parameters;
}

bool ResourceCourier::StackIsFull() const { return Stack().Count() >= Parameters().Capacity(); }

Transform& ResourceCourier::MaxResourceTransform() const { return Stack().GetMaxElementTransform(); }

void ResourceCourier::Start() {
    _parameters = GetComponent<UpgradableParameters>();
    _stack = GetComponent<FollowingStack>();
    // Points are built for the maximum capacity, while StackIsFull compares with the current one,
    // so a rise in capacity needs no rebuild.
    Stack().Init(Parameters().MaxCapacity());
    _isPlayer = IsPlayer();
}

bool ResourceCourier::CountsContact(const Collider& self) const { return !_courierVolume || &self == _courierVolume; }

void ResourceCourier::OnTriggerEnter(Collider& self, Collider& other) {
    if (!CountsContact(self)) return;
    if (ISource* source = other.GetComponent<ISource>()) {
        // Stopping first keeps a single collect routine per courier: a newly entered source
        // replaces the previous one.
        StopCollectRoutine();
        // The interface is not a Component, so the cast finds the object behind it, whose Ref
        // tells the routine when the source is gone.
        _collectResourcesRoutine = StartRoutine(CollectResources(source, dynamic_cast<Component*>(source)));
    }
    if (IReceiver* receiver = other.GetComponent<IReceiver>()) {
        StopReceiveRoutine();
        _receiveResourcesRoutine = StartRoutine(ReceiveResources(receiver, dynamic_cast<Component*>(receiver)));
    }
}

void ResourceCourier::OnTriggerExit(Collider& self, Collider& other) {
    if (!CountsContact(self)) return;
    if (other.GetComponent<ISource>()) StopCollectRoutine();
    if (other.GetComponent<IReceiver>()) StopReceiveRoutine();
}

void ResourceCourier::StopCollectRoutine() {
    if (_collectResourcesRoutine) StopRoutine(_collectResourcesRoutine);
}

void ResourceCourier::StopReceiveRoutine() {
    // A stopped routine never reaches the hide at the end of FillTimer, so the ring is hidden
    // here.
    HideFillImage();
    // A held handle also counts when its routine already ended at once (a stack without
    // packs): passing through a receiver with an empty stack reports the empty stack on leaving.
    if (!_receiveResourcesRoutine) return;
    StopRoutine(_receiveResourcesRoutine);
    if (Stack().Count() == 0) OnDropAllResources.Raise();
}

void ResourceCourier::HideFillImage() {
    if (!_isPlayer) return;
    if (GameObject* holder = _waitCircleBase.Get()) holder->SetActive(false);
}

Routine ResourceCourier::CollectResources(ISource* source, Ref<Component> sourceComponent) {
    co_await Helper::GetWait(_delayBeforeCollect);
    // Gone sources end their contacts with an exit; the check only keeps a late step safe.
    while (sourceComponent) {
        // A full stack only skips the take; the loop keeps polling, so collecting resumes by
        // itself once there is room.
        if (!StackIsFull()) {
            Resource* item = nullptr;
            if (source->TryGetResource(item, _isPlayer)) {
                Stack().Add(item);
                Trace::Emit("ItemTaken", "courier", gameObject().name(), "item", item->TraceId());
                OnTakeResource.Raise();
            }
        }
        co_await Helper::GetWait(_delayBetweenInteractions);
    }
}

Routine ResourceCourier::ReceiveResources(IReceiver* receiver, Ref<Component> receiverComponent) {
    FollowingStack& stack = Stack();
    if (!stack.ContainBulletPacks()) co_return;
    // The entry offered is the one at Count - d: d = 1 is the top.
    int d = 1;
    // A receiver that wants a deliberate visit sees the courier stand still first: its ring
    // fills only while the courier stands, and that fill stands for the first hand-over's.
    const float still = receiver->StandStillTime();
    bool ringFilled = still > 0;
    if (ringFilled) {
        co_await FillTimer(std::max(still, _delayBeforeReceive), true);
        if (!receiverComponent) co_return;
    }
    while (stack.Count() > 0) {
        if (!ringFilled) co_await FillTimer(_delayBeforeReceive, false);
        ringFilled = false;
        if (!receiverComponent) co_return;
        // The character's deploy and merge can take items during the timer: the routine ends
        // once the stack is empty, and an offer past the bottom wraps back to the top.
        if (stack.Count() == 0) break;
        if (d > stack.Count()) d = 1;
        const int index = stack.Count() - d;
        Resource* item = stack.Peek(index);
        if (receiver->TryTransferToMe(item)) {
            stack.Remove(index);
            if (Trace::Enabled())
                Trace::Emit("ItemHandedOver", "courier", gameObject().name(), "receiver",
                            receiverComponent->gameObject().name(), "item", item ? item->TraceId() : 0);
            OnDropResource.Raise();
        } else {
            ++d;  // wrapped to the top after the next ring, once the stack is known again
        }
        co_await Helper::GetWait(_delayBetweenInteractions);
    }
    _receiveResourcesRoutine = {};
    OnDropAllResources.Raise();
}

Routine ResourceCourier::FillTimer(float seconds, bool still) {
    if (_isPlayer) {
        if (GameObject* holder = _waitCircleBase.Get()) holder->SetActive(true);
        if (Image* ring = _fillWaitCircle.Get()) ring->SetFillAmount(0);
    }
    float percent = 0;
    Vec3 last = transform().position();
    do {
        const float dt = Time::deltaTime();
        const Vec3 now = transform().position();
        const bool moved = still && dt > 0 && Vec3::Distance(now, last) > kStillSpeed * dt;
        last = now;
        percent = moved ? 0.0f : percent + dt / seconds;
        if (_isPlayer)
            if (Image* ring = _fillWaitCircle.Get()) ring->SetFillAmount(percent);
        co_await NextFrame{};
    } while (percent < 1);
    HideFillImage();
}

}  // namespace sf
