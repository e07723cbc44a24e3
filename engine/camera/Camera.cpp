/*
 * Derives view and projection matrices from the transform and lens fields, and converts between
 * world points and screen pixels. Nothing is cached, so results follow the current transform and
 * screen size. WorldToScreenPoint and ScreenPointToRay undo each other for points in front of the
 * camera, so their scaling must change together.
 */
#include "engine/camera/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"

namespace sf {

Camera* Camera::main() {
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    return scene->FindObjectOfType<Camera>([](const Camera& c) { return c.isMain && c.IsActiveAndEnabled(); });
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Vec3 Camera::position() const { return transform().position(); }

Vec3 Camera::forward() const { return transform().forward(); }

Mat4 Camera::ViewMatrix() const { return Mat4::View(transform().position(), transform().rotation()); }

Mat4 Camera::ProjectionMatrix(float a) const { return Mat4::Perspective(fieldOfView, a, nearClip, farClip); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 eye = transform().position();
    Quat rot = transform().rotation();
    Vec3 d = world - eye;
    float depth = Vec3::Dot(d, rot * Vec3::Forward());
    float x = Vec3::Dot(d, rot * Vec3::Right());
    float y = Vec3::Dot(d, rot * Vec3::Up());
    // Half the view height at depth 1. With a 90 degree field of view t is 1, so at aspect 2 and
    // depth 10 the right edge lies at x = 20.
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    float a = aspect();
    // Divide by |depth| so a point behind the camera lands mirrored, as engines report it.
    float dz = std::fabs(depth) < 1e-6f ? 1e-6f : std::fabs(depth);
    float ndcX = x / (dz * t * a);
    float ndcY = y / (dz * t);
    // Together with the division by |depth|, this equals dividing by the signed depth.
    if (depth < 0) {
        ndcX = -ndcX;
        ndcY = -ndcY;
    }
    return {(ndcX * 0.5f + 0.5f) * static_cast<float>(Screen::width()),
            (ndcY * 0.5f + 0.5f) * static_cast<float>(Screen::height()), depth};
}

Ray Camera::ScreenPointToRay(Vec2 s) const {
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    float ndcX = s.x / static_cast<float>(Screen::width()) * 2 - 1;
    float ndcY = s.y / static_cast<float>(Screen::height()) * 2 - 1;
    Quat rot = transform().rotation();
    // Local direction at depth 1; the screen centre gives (0, 0, 1).
    Vec3 dir = rot * Vec3{ndcX * t * aspect(), ndcY * t, 1.0f};
    return {transform().position(), dir.Normalized()};
}

}  // namespace sf
