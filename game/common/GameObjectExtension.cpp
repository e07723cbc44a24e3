/*
 * Samples a circle on the local ground plane as points and hands them to a line component, which
 * draws them.
 */
#include "game/common/GameObjectExtension.h"

#include <array>
#include <cmath>

#include "engine/core/Math.h"
#include "game/common/LineDrawing.h"

namespace sf {

void GameObjectExtension::DrawCircle(GameObject*, float radius, float lineWidth, LineDrawing& line) {
    line.useWorldSpace = false;
    line.startWidth = lineWidth;
    line.endWidth = lineWidth;
    // 4 degrees a point: 90 steps go once round.
    std::array<Vec3, kCirclePoints> points;
    for (int i = 0; i < kCirclePoints; ++i) {
        const float angle = static_cast<float>(4 * i) * kDeg2Rad;
        // With sine on x and cosine on z the ring starts at +z and runs towards +x.
        points[static_cast<size_t>(i)] = {std::sin(angle) * radius, kCircleHeight, std::cos(angle) * radius};
    }
    line.SetPositions(points.data(), kCirclePoints);
}

}  // namespace sf
