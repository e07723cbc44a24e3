/*
 * Keeps a copy of the points and submits them as one polyline each time a camera begins rendering,
 * between OnEnable and OnDisable.
 */
#include "game/common/LineDrawing.h"

#include "engine/core/Transform.h"
#include "engine/render/Draw.h"
#include "engine/render/RenderHooks.h"

namespace sf {

void LineDrawing::SetPositions(const Vec3* points, int count) {
    // A negative count is taken as zero and empties the line.
    _points.assign(points, points + (count > 0 ? count : 0));
}

void LineDrawing::OnEnable() {
    _beginCameraRendering = RenderHooks::beginCameraRendering().Add(this, &LineDrawing::OnCamera);
}

void LineDrawing::OnDisable() { _beginCameraRendering.Disconnect(); }

void LineDrawing::OnCamera(Camera&) {
    if (_points.size() < 2) return;
    const float width = (startWidth + endWidth) * 0.5f;
    if (!useWorldSpace) Draw::PushMatrix(transform().localToWorldMatrix());
    Draw::Polyline(_points, width, color, false, depthTest, blend);
    // Must mirror the condition of the push, or the matrix stack goes out of balance.
    if (!useWorldSpace) Draw::PopMatrix();
}

}  // namespace sf
