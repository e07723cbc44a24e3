/*
 * Asks the scene's render system to render again, painting the pause card into that frame; without
 * a render system nothing is drawn.
 */
#include "engine/platform/FrameLoop.h"

#include "engine/core/Scene.h"
#include "engine/platform/PauseCard.h"
#include "engine/render/RenderSystem.h"

namespace sf {

void FrameLoop::DrawPaused(Scene& scene) {
    RenderSystem* render = scene.GetSystem<RenderSystem>();
    if (!render) return;
    render->RenderAgain([](RenderFrame& frame) { PauseCard::Paint(frame.ui, frame.width, frame.height); });
}

}  // namespace sf
