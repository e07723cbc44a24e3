// Small shared vocabulary of the renderer: blend modes, depth tests, draw statistics.
#pragma once

#include <cstdint>

namespace sf {

enum class BlendMode : uint8_t {
    Opaque,       ///< no blending, writes depth
    Transparent,  ///< alpha blending
    Additive,     ///< adds colour scaled by alpha
    Multiply,     ///< darkens by the colour
};

/// When a fragment passes the depth test; Always ignores what was drawn before.
enum class CompareFunction : uint8_t { Always, Never, Less, LessEqual, Equal, GreaterEqual, Greater, NotEqual };

/// What one frame cost the GPU side. Counted by every renderer in the same way.
struct RenderStats {
    int drawCalls = 0;
    int instances = 0;    ///< mesh instances drawn (one per visible MeshRenderer)
    int triangles = 0;    ///< of meshes, immediate shapes, particles and the interface
    int meshBatches = 0;  ///< instanced draws of equal meshes
};

}  // namespace sf
