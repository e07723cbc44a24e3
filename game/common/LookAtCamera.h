// Holds one fixed world orientation whatever its parent does (labels over moving objects).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sf {

class Transform;

class LookAtCamera : public Component {
public:
    // Authored.
    /// The world rotation to hold, Euler angles in degrees.
    void SetRotationShift(Vec3 eulerDegrees) { _rotationShift = eulerDegrees; }

    void Awake() override;
    /// After every update of the frame, so parents that turned this frame are undone.
    void LateUpdate() override;

private:
    Vec3 _rotationShift{};
    Transform* _thisTransform = nullptr;  ///< its own transform
};

}  // namespace sf
