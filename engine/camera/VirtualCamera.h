// A candidate view for the main camera. The camera brain shows the live one of highest
// priority and blends to a new one when that changes.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sf {

/// Where a camera is, where it looks and how wide it sees.
struct CameraPose {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 40;  ///< vertical, degrees
};

class VirtualCamera : public Component {
public:
    float fieldOfView = 40;  ///< vertical, degrees
    /// When set, the view sits at this target's position plus followOffset; otherwise at the
    /// camera's own position.
    Ref<Transform> follow;
    Vec3 followOffset{};  ///< scene units, along the world axes
    /// When set, the view faces this target; otherwise it keeps the camera's own rotation.
    Ref<Transform> lookAt;

    /// Higher wins. Equal priorities go to the camera most recently enabled or given its priority.
    int priority() const { return _priority; }
    void SetPriority(int priority);

    /// The view this camera asks for right now.
    CameraPose pose() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraBrain;
    int _priority = 10;
    uint64_t _stamp = 0;  ///< when it was last enabled or re-prioritised (brain-owned)
};

}  // namespace sf
