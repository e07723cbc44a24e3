// Drives the main camera from the virtual cameras: each frame, after LateUpdate and before
// drawing, it shows the live virtual camera of highest priority, blending position,
// rotation and field of view over blendTime whenever that camera changes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace sf {

class CameraBrain : public ISceneSystem {
public:
    float blendTime = 0.8f;  ///< seconds of the ease in-out from one virtual camera to the next

    /// Raised every frame once the main camera stands where this frame draws it (also when no
    /// virtual camera moved it): what is pinned to the screen over a world point is placed here,
    /// not in LateUpdate, or it trails the view by a frame.
    Event<> OnCameraPlaced;
    /// Raised right after OnCameraPlaced, once everything pinned on it stands: for steps that
    /// arrange those markers among themselves.
    Event<> OnScreenLayout;

    explicit CameraBrain(Scene& scene);

    /// The virtual camera being shown (or blended to); nullptr when none is live.
    VirtualCamera* activeVirtualCamera() const { return _active.Get(); }
    bool IsBlending() const { return _blending; }
    /// The camera it moves: the scene's main camera, looked up again when it is gone.
    Camera* outputCamera() const { return _camera.Get(); }

    // Called by VirtualCamera.
    void Add(VirtualCamera* cam);
    void Remove(VirtualCamera* cam);
    /// The camera's priority changed: it counts as the newest among equals.
    void Touch(VirtualCamera* cam) { cam->_stamp = ++_stampCounter; }

    void OnAfterLateUpdate() override;

private:
    void PlaceCamera();
    VirtualCamera* Pick() const;
    CameraPose CurrentOutput(const Camera* cam, const VirtualCamera* fallback) const;

    std::vector<VirtualCamera*> _cameras;
    uint64_t _stampCounter = 0;
    Ref<Camera> _camera;
    Ref<VirtualCamera> _active;
    Ref<VirtualCamera> _from;  ///< blended from while it stays live; else from _fromPose
    CameraPose _fromPose;
    float _elapsed = 0;
    bool _blending = false;
    bool _hasShown = false;  ///< the first camera ever shown cuts in without a blend
};

}  // namespace sf
