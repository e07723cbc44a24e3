// What the interface hands the renderer each frame: coloured, optionally textured triangles.
// The interface owns textures as CPU pixels (the glyph atlas); the renderer mirrors a
// texture to the GPU whenever its version changes.
//
// How to draw it: one command per screen canvas layer, in order; consecutive world canvases
// share one command. Screen commands: vertices are screen pixels with y up (an orthographic
// projection over 0..width, 0..height), no depth test. World commands: vertices go through
// `model` (identity: CollectUi has already moved them into world units), then the main
// camera's view and projection, depth-tested but not depth-written. Triangles come in either winding: do not
// cull. Colours are straight (not premultiplied) alpha: blend with SRC_ALPHA,
// ONE_MINUS_SRC_ALPHA. A 1-channel texture is coverage: colour = vertex rgba x (1, 1, 1,
// texel). Row 0 of `pixels` is v = 0. Solid shapes sample a white texel of the glyph atlas,
// so each canvas is one command.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"

namespace sf {

class Scene;

struct UiVertex {
    float x = 0, y = 0, z = 0;  ///< screen pixels (y up) for screen canvases; world units for world ones
    float u = 0, v = 0;
    uint32_t rgba = 0xffffffffu;  ///< r in the lowest byte
};

struct UiTexture {
    uint32_t id = 0;  ///< unique per texture for the life of the process
    int width = 0, height = 0;
    int channels = 1;  ///< 1 = alpha only (glyphs), 4 = RGBA
    std::vector<uint8_t> pixels;
    uint32_t version = 0;  ///< bumped on every change of pixels
    /// Rows from the top that `pixels` holds (0: all `height` rows). The rows below are never
    /// sampled, so a texture that fills from the top (the glyph atlas) neither holds nor uploads them.
    int filledRows = 0;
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
