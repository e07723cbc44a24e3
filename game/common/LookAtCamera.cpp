/*
 * Overwrites the world rotation late in each frame with the authored angles.
 */
#include "game/common/LookAtCamera.h"

#include "engine/core/Transform.h"

namespace sf {

void LookAtCamera::Awake() { _thisTransform = &transform(); }

void LookAtCamera::LateUpdate() { _thisTransform->SetRotation(Quat::Euler(_rotationShift)); }

}  // namespace sf
