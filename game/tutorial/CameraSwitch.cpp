/*
 * Swaps the priorities of two virtual cameras as marked bodies cross a trigger volume. Both
 * callbacks filter on the marker component and end in Show, which writes both priorities on every
 * call, so repeating a call changes nothing.
 */
#include "game/tutorial/CameraSwitch.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/tutorial/CameraSwitchTrigger.h"

namespace sf {

void CameraSwitch::SetCloseCamera(VirtualCamera* camera) { _closeCam = camera; }
void CameraSwitch::SetDistantCamera(VirtualCamera* camera) { _distantCam = camera; }

void CameraSwitch::OnTriggerEnter(Collider&, Collider& other) {
    if (other.GetComponent<CameraSwitchTrigger>()) Show(true);
}

void CameraSwitch::OnTriggerExit(Collider&, Collider& other) {
    // Bodies are not counted: the first marked body to leave gives the close view back.
    if (other.GetComponent<CameraSwitchTrigger>()) Show(false);
}

void CameraSwitch::Show(bool distant) {
    // Each camera is checked separately, so when one is missing the other still switches.
    if (VirtualCamera* close = _closeCam.Get()) close->SetPriority(distant ? kHiddenPriority : kShownPriority);
    if (VirtualCamera* far = _distantCam.Get()) far->SetPriority(distant ? kShownPriority : kHiddenPriority);
}

}  // namespace sf
