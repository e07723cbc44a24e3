// What draws a frame: the OpenGL renderer in a window, the NullRenderer headless.
#pragma once

#include "engine/render/RenderTypes.h"

namespace sf {

struct RenderFrame;

class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual void Render(const RenderFrame& frame) = 0;
    /// Counts of the last rendered frame.
    virtual RenderStats stats() const = 0;
    /// Whether the frame should carry the interface (walking the canvases costs time).
    virtual bool drawsInterface() const { return true; }
};

}  // namespace sf
