// Game-wide physics settings and queries: the layer collision matrix and overlap tests
// against the active scene's physics world.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace sf {

class Collider;

class Physics {
public:
    static constexpr int kLayerCount = 32;

    /// Stops (or restarts) contacts between colliders on layers a and b, triggers included.
    /// Existing contacts that become ignored end (exit) on the next physics step.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Every layer meets every layer again (a new run, each test).
    static void ResetLayerCollisions();
    /// The layers that `layer` meets, as a mask.
    static LayerMask CollisionMaskOf(int layer);
    /// Raised by every change of the matrix, so worlds know when to re-filter.
    static uint32_t matrixVersion() { return _version; }

    /// Fills `out` with the colliders of the active scene whose shape overlaps the circle of
    /// `radius` around `center` on the ground plane (height is ignored), on layers in `mask`.
    /// Sees the world as of the last physics step plus colliders switched on since. Returns
    /// the count; `out` is cleared first and only grows, so a kept vector does not allocate.
    static int OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out,
                             bool includeTriggers = true);

private:
    static std::array<uint32_t, kLayerCount> MakeAllMeetAll();
    static inline std::array<uint32_t, kLayerCount> _masks = MakeAllMeetAll();
    static inline uint32_t _version = 0;
};

}  // namespace sf
