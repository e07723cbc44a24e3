/*
 * Resets and measures the lists that make up one frame. Stats takes its call count from
 * DrawCallCount, and both pass over the same empty mesh batches. The figures come from the
 * gathered lists alone, so they don't depend on which renderer draws them.
 */
#include "engine/render/RenderFrame.h"

#include "engine/render/Mesh.h"

namespace sf {

// View, projection, size, clear colour and settings keep their old values; hasCamera tells whether
// the matrices belong to this frame.
void RenderFrame::Clear() {
    hasCamera = false;
    instances.clear();
    batches.clear();
    shadows.clear();
    immediate.Clear();
    particles.Clear();
    ui.Clear();
}

int RenderFrame::DrawCallCount() const {
    int n = 0;
    for (const MeshBatch& b : batches) n += b.count > 0 && b.mesh && !b.mesh->indices().empty() ? 1 : 0;
    n += shadows.empty() ? 0 : 1;
    for (const ImmediateCommand& c : immediate.commands()) n += c.indexCount > 0 ? 1 : 0;
    for (const ParticleBatch& b : particles.batches()) n += b.count > 0 ? 1 : 0;
    for (const UiDrawCommand& c : ui.commands) n += c.indexCount > 0 ? 1 : 0;
    return n;
}

RenderStats RenderFrame::Stats() const {
    RenderStats s;
    s.drawCalls = DrawCallCount();
    for (const MeshBatch& b : batches) {
        if (b.count == 0 || !b.mesh || b.mesh->indices().empty()) continue;
        ++s.meshBatches;
        s.instances += static_cast<int>(b.count);
        // Instancing multiplies: a 12-triangle mesh with 5 instances adds 60.
        s.triangles += b.mesh->triangleCount() * static_cast<int>(b.count);
    }
    s.triangles += static_cast<int>(shadows.size()) * 2 + immediate.triangleCount() +
                   static_cast<int>(particles.particles().size()) * 2;
    for (const UiDrawCommand& c : ui.commands) s.triangles += static_cast<int>(c.indexCount / 3);
    return s;
}

}  // namespace sf
