#include "game/enemies/EnemiesIncomingBubble.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Helper.h"

namespace sf {
namespace {

// The top margin leaves room for the bars of the game window; reference units, like the bars.
constexpr float kTopMargin = 340.0f;
// Within half a pixel of a bound counts as sitting on that edge.
constexpr float kEdgeTolerance = 0.5f;

float ClampLowFirst(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float CanvasScale(const Transform& from) {
    for (const Transform* t = &from; t; t = t->parent())
        if (const Canvas* canvas = t->gameObject().GetComponent<Canvas>()) return canvas->scaleFactor();
    return 1;
}

}  // namespace

Vec3 EnemiesIncomingBubble::BehindCameraCorrection(Vec3 point, Vec3 cameraPosition, Vec3 cameraForward) {
    const Vec3 d = point - cameraPosition;
    const Vec3 n = d.Length() <= 0.00001f ? Vec3{} : d.Normalized();
    if (Vec3::Dot(cameraForward, n) > 0) return point;
    return cameraPosition + d - cameraForward * (1.01f * Vec3::Dot(cameraForward, d));
}

void EnemiesIncomingBubble::Init(Transform* target) {
    _target = target;
    // Every margin in pixels: reference units (the bubble's authored size, the top margin)
    // times the canvas scale, so the marker keeps its place on any screen.
    const Vec2 size = _bubbleTransform ? _bubbleTransform->sizeDelta() : Vec2{};
    const float scale = CanvasScale(transform());
    const float width = size.x * scale, height = size.y * scale;
    _xMin = width * 0.35f;
    _xMax = static_cast<float>(Screen::width()) - width * 0.55f;
    _yMin = height * 0.35f;
    _yMax = Screen::safeArea().height - kTopMargin * scale;
    Reposition();
}

void EnemiesIncomingBubble::Show() {
    _isShown = true;
    gameObject().SetActive(true);
}

void EnemiesIncomingBubble::Hide() {
    _isShown = false;
    gameObject().SetActive(false);
}

float EnemiesIncomingBubble::ArrowAngle() const {
    if (!_bubbleTransform) return 0;
    const float z = _bubbleTransform->transform().localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

void EnemiesIncomingBubble::Update() { Reposition(); }

void EnemiesIncomingBubble::Reposition() {
    if (!_isShown) return;
    Transform* target = _target.Get();
    Camera* camera = Helper::Camera();
    if (!target || !camera) return;

    const Vec3 world = BehindCameraCorrection(target->position() + _offset, camera->position(), camera->forward());
    const Vec3 screen = camera->WorldToScreenPoint(world);
    _inScreenPosition = {ClampLowFirst(screen.x, _xMin, _xMax), ClampLowFirst(screen.y + _offset.y, _yMin, _yMax),
                         screen.z};

    // The arrow follows where the marker stood before this move; there is no bottom case.
    const Vec3 current = transform().position();
    float angle = 0;
    if (current.x <= _xMin + kEdgeTolerance) angle = -90;
    else if (current.x >= _xMax) angle = 90;
    else if (current.y >= _yMax - kEdgeTolerance) angle = 180;
    if (_bubbleTransform) _bubbleTransform->transform().SetLocalEulerAngles({0, 0, angle});

    transform().SetPosition(_inScreenPosition);
}

}  // namespace sf
