// A trigger volume that pulls the view back to a distant camera while a marked body is inside,
// and gives it back to the close camera when that body leaves.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {

class Collider;
class VirtualCamera;

class CameraSwitch : public Component {
public:
    /// The winner's priority; the tutorial's shots (200) outrank it.
    static constexpr int kShownPriority = 20;
    static constexpr int kHiddenPriority = 1;

    // Authored.
    void SetCloseCamera(VirtualCamera* camera);
    void SetDistantCamera(VirtualCamera* camera);

    void OnTriggerEnter(Collider& self, Collider& other) override;
    void OnTriggerExit(Collider& self, Collider& other) override;

private:
    void Show(bool distant);

    Ref<VirtualCamera> _closeCam;
    Ref<VirtualCamera> _distantCam;
};

}  // namespace sf
