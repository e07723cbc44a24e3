// Awaitable motions that move an object frame by frame onto another, possibly moving, object.
// Each returns a Task that completes on arrival; if either object is destroyed first the task
// faults and whoever awaits it does not continue.
#pragma once

#include <optional>

#include "engine/core/Transform.h"
#include "engine/routine/CancellationToken.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"

namespace sf {

class ExtensionsAsync {
public:
    static constexpr float kMinDuration = 0.1f;  ///< seconds; shorter follows and jumps take this long

    /// Straight line onto the target's current position.
    static Task FollowAsync(Transform* transform, Transform* target, CancellationToken token, float duration,
                            bool rotate);
    /// Quadratic arc whose control point stands `height` above the target: rises, then drops on it.
    static Task JumpAsync(Transform* transform, Transform* target, CancellationToken token, float height,
                          float duration, bool rotate);
    /// Local scale from `from` to `to`; `curve` shapes the progress when given.
    static Task RescaleAsync(Transform* transform, Vec3 from, Vec3 to, CancellationToken token, float duration,
                             std::optional<Ease> curve = std::nullopt);
};

}  // namespace sf
