// Draws nothing, but counts what it would draw, exactly as the OpenGL renderer counts its
// draw calls, so headless tests and benchmarks can check batching.
#pragma once

#include "engine/render/IRenderer.h"

namespace sf {

class NullRenderer : public IRenderer {
public:
    bool collectInterface = false;  ///< also gather the interface into the frame (costs the canvas walk)

    void Render(const RenderFrame& frame) override;
    RenderStats stats() const override { return _stats; }
    bool drawsInterface() const override { return collectInterface; }
    int framesRendered() const { return _frames; }

private:
    RenderStats _stats;
    int _frames = 0;
};

}  // namespace sf
