/*
 * Runs the machine's working look and moves each cannon in two legs, a straight slide to the
 * middle point and then a jump to the output point. After landing and a short wait it raises
 * OnResourceAnimationEnd, 1.5 + 0.7 + 0.25 = 2.45 seconds after the route began. The working look
 * is shared by all cannons under way and ends with the last arrival.
 */
#include "game/machines/CannonMachineView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/carrying/Resource.h"
#include "game/common/Helper.h"
#include "game/machines/Machine.h"

namespace sf {

void CannonMachineView::OnEnable() { _work.RecordRestPositions(); }

void CannonMachineView::AnimateMachineWork() {
    // A second cannon joins the work already running. Without this check it would start another
    // endless scroll and overwrite the handle of the first, which Stop could then no longer kill.
    if (_work.IsAnimating()) return;
    TweenManager& tweens = scene().tweens();
    if (_machineLine)
        // Each repeat starts again from the offset the scroll began with, so the line runs on
        // seamlessly (the texture repeats).
        _lineMoveTween = Material::TweenMainTextureOffset(tweens, _machineLine->gameObject(), _machineLine->material(),
                                                          Vec2{-1, 0}, _timer)
                             .SetEase(Ease::Linear)
                             .SetLoops(-1, LoopType::Restart);
    _work.Start(tweens);
}

void CannonMachineView::StopAnimateMachineWork() {
    if (_machineLine) {
        _lineMoveTween.Kill();
        // Killing the scroll can leave the texture partway, so the offset goes back to zero for
        // the next run.
        _machineLine->material()->SetMainTextureOffset(Vec2{0, 0});
    }
    _work.Stop(scene().tweens());
}

// The middle point must be set, while the conveyor line is optional.
void CannonMachineView::ShowResourceRoute(Resource* resource, Transform* target) {
    // The cannon stays a child of the machine's spawn point all the way.
    Ref<CannonMachineView> self(this);
    Ref<Resource> item(resource);
    Ref<Transform> point(target);
    scene()
        .tweens()
        .Move(resource->transform(), _middlePoint->position(), kLineTime)
        .SetEase(Ease::Linear)
        .OnComplete([self, item, point] {
            if (self && item && point) self->ThrowOut(item.Get(), point.Get());
        });
}

void CannonMachineView::ThrowOut(Resource* resource, Transform* target) {
    Ref<CannonMachineView> self(this);
    Ref<Resource> item(resource);
    scene()
        .tweens()
        .Jump(resource->transform(), target->position(), kJumpHeight, 1, kJumpTime)
        .SetEase(Ease::Linear)
        .OnComplete([self, item] {
            if (self && item) self->Land(item.Get());
        });
}

void CannonMachineView::Land(Resource* resource) {
    StartRoutine(WaitRoutine(resource));
    resource->SpringUp();
}

Routine CannonMachineView::WaitRoutine(Ref<Resource> resource) {
    co_await Helper::GetWait(kArrivalWait);
    OnResourceAnimationEnd.Raise(resource.Get());
    // The event comes first so that the machine has already counted this cannon: with two made and
    // one arrived, 1 < 2 keeps the work going.
    if (_machine && !_machine->IsProducing()) StopAnimateMachineWork();
}

}  // namespace sf
