// Everything one frame draws, gathered by the RenderSystem and handed to a renderer: the
// camera, instanced mesh batches, blob shadows, immediate shapes, particles and the interface.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ImmediateDrawList.h"
#include "engine/render/ParticleDrawList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiDrawList.h"

namespace sf {

class Mesh;
class Texture;

/// One mesh drawn once: its world matrix and the material values that vary per renderer.
struct MeshInstance {
    Mat4 model;
    Color color;
    Color emission;                ///< rgb = emission colour, a = morph weight 0..1
    Vec4 uvTransform{0, 0, 1, 1};  ///< xy = texture offset, zw = texture scale
};

/// Instances [first, first + count) of one mesh with one texture and blend mode: one draw call.
struct MeshBatch {
    const Mesh* mesh = nullptr;
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Opaque;
    uint32_t first = 0;
    uint32_t count = 0;
};

struct ShadowBlob {
    Vec3 position;  ///< on the ground
    float radius = 0.5f;
    float alpha = 0.35f;
};

struct RenderFrame {
    int width = 1, height = 1;  ///< drawing surface, pixels
    bool hasCamera = false;
    Mat4 view, projection;
    Vec3 cameraPosition;
    Color clearColor = Color::Black();
    RenderSettings settings;

    std::vector<MeshInstance> instances;
    std::vector<MeshBatch> batches;  ///< opaque ones first
    std::vector<ShadowBlob> shadows;
    ImmediateDrawList immediate;
    ParticleDrawList particles;
    UiDrawList ui;

    void Clear();
    /// The draw calls a renderer makes for this frame: one per mesh batch, one for all the
    /// shadows, one per immediate command, particle batch and interface command.
    int DrawCallCount() const;
    RenderStats Stats() const;
};

}  // namespace sf
