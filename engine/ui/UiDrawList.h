// What the interface hands the renderer each frame: coloured, optionally textured triangles.
// The interface owns textures as CPU pixels (the glyph atlas); the renderer mirrors a
// texture to the GPU whenever its version changes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"

namespace sf {

class Scene;

struct UiVertex {
    float x = 0, y = 0, z = 0;  ///< screen pixels (y up) for screen canvases; canvas units for world ones
    float u = 0, v = 0;
    uint32_t rgba = 0xffffffffu;  ///< r in the lowest byte
};

struct UiTexture {
    uint32_t id = 0;        ///< unique per texture for the life of the process
    int width = 0, height = 0;
    int channels = 1;       ///< 1 = alpha only (glyphs), 4 = RGBA
    std::vector<uint8_t> pixels;
    uint32_t version = 0;   ///< bumped on every change of pixels
};

struct UiDrawCommand {
    const UiTexture* texture = nullptr;  ///< nullptr draws plain vertex colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool worldSpace = false;  ///< world canvas: vertices go through `model`, then the main camera
    Mat4 model;
    Rect clip;  ///< screen pixels; width 0 means no clipping
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

/// Fills `out` with every enabled canvas of the scene, in sort order (world canvases first).
void CollectUi(Scene& scene, UiDrawList& out);

inline uint32_t PackColor(Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

}  // namespace sf
