/*
 * Copies the camera's rotation in LateUpdate; without a camera the object keeps its current
 * rotation.
 */
#include "game/common/FaceCamera.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "game/common/Helper.h"

namespace sf {

void FaceCamera::LateUpdate() {
    if (Camera* camera = Helper::Camera()) transform().SetRotation(camera->transform().rotation());
}

}  // namespace sf
