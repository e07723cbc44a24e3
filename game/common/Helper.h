// Small shared services: cached waits, the cached main camera and the moment it is placed, the
// pointer-over-interface test and random points around an object.
#pragma once

#include <unordered_map>

#include "engine/camera/Camera.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"

namespace sf {

class Helper {
public:
    /// The one reusable wait for `time` seconds; the same object for the same float.
    static const WaitForSeconds& GetWait(float time);
    /// The main camera, looked up again only when the cached one is gone.
    static sf::Camera* Camera();
    /// The pointer (first touch, or the mouse) is over at least one interface element.
    static bool IsPointerOverUI();
    /// Raised each frame once the main camera stands where the frame draws it; nullptr in a
    /// scene without a camera brain. Screen pins over world points place themselves on it.
    static Event<>* CameraPlaced(Scene& scene);
    /// A uniformly random point on the horizontal disc of `radius` around the target.
    static Vec3 GetRandomPointOnPlane(const Transform& target, float radius);

private:
    static inline Ref<sf::Camera> _camera;
    static std::unordered_map<float, WaitForSeconds>& WaitDictionary();
};

}  // namespace sf
