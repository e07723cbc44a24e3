/*
 * Plays a finished pack's way out as a chain in which each step starts the next when it completes:
 * the hatch turns, the pack jumps to its point, lands, waits briefly and is then reported through
 * OnResourceAnimationEnd. The machine answers that event by making the pack takeable, 0.7 + 0.7 +
 * 0.25 = 1.65 seconds after the route began.
 */
#include "game/machines/BulletPackMachineView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/carrying/Resource.h"
#include "game/common/Helper.h"
#include "game/machines/Machine.h"

namespace sf {

void BulletPackMachineView::OnEnable() { _work.RecordRestPositions(); }

void BulletPackMachineView::AnimateMachineWork() { _work.Start(scene().tweens()); }

void BulletPackMachineView::StopAnimateMachineWork() { _work.Stop(scene().tweens()); }

void BulletPackMachineView::ShowResourceRoute(Resource* resource, Transform* target) {
    // The callbacks hold weak handles: a level torn down mid-route ends them quietly.
    Ref<BulletPackMachineView> self(this);
    Ref<Resource> item(resource);
    Ref<Transform> point(target);
    scene().tweens().LocalRotate(*_hatch, Vec3{0, 0, 0}, kHatchOpenTime).OnComplete([self, item, point] {
        if (self && item && point) self->ThrowOut(item.Get(), point.Get());
    });
}

void BulletPackMachineView::ThrowOut(Resource* resource, Transform* target) {
    TweenManager& tweens = scene().tweens();
    Transform& pack = resource->transform();
    pack.SetParent(target, true);
    pack.SetRotation(Quat::Identity());
    // The hatch closes during the flight: 0.45 seconds against the jump's 0.7, so it is shut
    // before the pack lands.
    tweens.LocalRotate(*_hatch, Vec3{0, 0, kHatchClosedAngle}, kHatchCloseTime);
    Ref<BulletPackMachineView> self(this);
    Ref<Resource> item(resource);
    tweens.Jump(pack, target->position(), kJumpHeight, 1, kJumpTime).SetEase(Ease::Linear).OnComplete([self, item] {
        if (self && item) self->Land(item.Get());
    });
}

void BulletPackMachineView::Land(Resource* resource) {
    StartRoutine(WaitRoutine(resource));
    resource->SpringUp();
}

Routine BulletPackMachineView::WaitRoutine(Ref<Resource> resource) {
    co_await Helper::GetWait(kArrivalWait);
    OnResourceAnimationEnd.Raise(resource.Get());
    // Asked only after the event, because the machine counts this pack as arrived in its handler.
    // Asked earlier, the last pack would still count as travelling and the work would not stop.
    if (_machine && !_machine->IsProducing()) StopAnimateMachineWork();
}

}  // namespace sf
