/*
 * Keeps the latest frame's statistics, replacing earlier ones, and counts frames.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/RenderFrame.h"

namespace sf {

void NullRenderer::Render(const RenderFrame& frame) {
    _stats = frame.Stats();
    ++_frames;
}

}  // namespace sf
