/*
 * Computes the pose a virtual camera asks for and keeps it registered with the CameraBrain while
 * enabled.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace sf {

void VirtualCamera::SetPriority(int priority) {
    if (priority == _priority) return;
    _priority = priority;
    // A disabled camera needs no stamp now, because Add gives it a new one when it is enabled.
    if (IsActiveAndEnabled())
        if (auto* brain = scene().GetSystem<CameraBrain>()) brain->Touch(this);
}

CameraPose VirtualCamera::pose() const {
    CameraPose p;
    const Transform& own = transform();
    const Transform* f = follow.Get();
    // The offset is added in world axes and does not turn with the target.
    p.position = f ? f->position() + followOffset : own.position();
    p.rotation = own.rotation();
    if (const Transform* target = lookAt.Get()) {
        Vec3 d = target->position() - p.position;
        // A target almost at the camera gives no usable direction, so its own rotation stays.
        if (d.SqrLength() > 1e-10f) p.rotation = Quat::LookRotation(d);
    }
    p.fieldOfView = fieldOfView;
    return p;
}

void VirtualCamera::OnEnable() { scene().GetOrAddSystem<CameraBrain>().Add(this); }

void VirtualCamera::OnDisable() {
    if (auto* brain = scene().GetSystem<CameraBrain>()) brain->Remove(this);
}

}  // namespace sf
