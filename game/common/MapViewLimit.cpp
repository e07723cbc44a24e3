/*
 * Each late update recomputes the camera's vertical field of view so that the ground between its
 * corner rays fits the map's width. SetCamera stores the base offset and angle; LateUpdate passes
 * them, with the current window shape, to FittingFieldOfView, which tests candidate angles through
 * GroundSpanX. Starting from the stored angle rather than the last result lets the view widen
 * again when the window gets narrower.
 */
#include "game/common/MapViewLimit.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace sf {

bool MapViewLimit::GroundSpanX(Vec3 position, Quat rotation, float fieldOfView, float aspect, float& minX,
                               float& maxX) {
    const float tanV = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    const float tanH = tanV * aspect;
    minX = 1e30f;
    maxX = -1e30f;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            const Vec3 ray = rotation * Vec3{sx * tanH, sy * tanV, 1};
            if (ray.y >= -1e-4f) return false;  // over the horizon
            // Stretches the ray until it reaches y = 0: from height 10 with ray.y = -0.5, t is 20.
            const float t = -position.y / ray.y;
            const float x = position.x + ray.x * t;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
    return true;
}

float MapViewLimit::FittingFieldOfView(Vec3 position, Quat rotation, float fieldOfView, float aspect, float mapWidth) {
    float minX = 0, maxX = 0;
    auto fits = [&](float f) {
        return GroundSpanX(position, rotation, f, aspect, minX, maxX) && maxX - minX <= mapWidth;
    };
    if (mapWidth <= 0 || fits(fieldOfView)) return fieldOfView;
    // A few halvings between the narrowest and the authored view.
    float lo = kMinFieldOfView, hi = fieldOfView;
    // lo moves only to angles that fit and hi only to ones that do not. Twelve halvings of 10 to
    // 40 degrees leave a gap of about 0.007. When no tried angle fits, lo stays at kMinFieldOfView
    // and the ground shown may still be wider than the map.
    for (int i = 0; i < 12; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

void MapViewLimit::SetCamera(VirtualCamera* camera) {
    _camera = camera;
    if (camera) {
        _baseOffset = camera->followOffset;
        _baseFieldOfView = camera->fieldOfView;
    }
}

void MapViewLimit::LateUpdate() {
    VirtualCamera* camera = _camera.Get();
    if (!camera || _mapWidth <= 0) return;
    Transform* target = camera->follow.Get();
    if (!target) return;
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(std::max(Screen::height(), 1));
    const Vec3 position = target->position() + _baseOffset;
    const Quat rotation = camera->transform().rotation();

    camera->fieldOfView = FittingFieldOfView(position, rotation, _baseFieldOfView, aspect, _mapWidth);
}

}  // namespace sf
