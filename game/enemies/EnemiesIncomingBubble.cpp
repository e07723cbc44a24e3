/*
 * Keeps a screen marker pinned over the projected position of a target, held inside bounds that
 * Init computes once from the marker and its bubble. Init has to supply the target, as Reposition
 * does nothing without one, nor while the marker is hidden or no camera exists. Reposition runs
 * from the camera-placed event while that connection holds, and from LateUpdate otherwise.
 */
#include "game/enemies/EnemiesIncomingBubble.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Helper.h"
#include "game/common/ScreenPin.h"
#include "game/ui/ScreenBubbles.h"

namespace sf {
namespace {

// Room kept on the right, as a share of the marker's width (more than on the left).
constexpr float kRightShare = 0.55f;

}  // namespace

Vec3 EnemiesIncomingBubble::BehindCameraCorrection(Vec3 point, Vec3 cameraPosition, Vec3 cameraForward) {
    return ScreenPin::BehindCameraCorrection(point, cameraPosition, cameraForward);
}

void EnemiesIncomingBubble::Init(Transform* target) {
    _target = target;
    const ScreenBounds b = ScreenPin::Bounds(transform(), _bubbleTransform, kRightShare);
    _xMin = b.xMin;
    _xMax = b.xMax;
    _yMin = b.yMin;
    _yMax = b.yMax;
    Reposition();
    // An inactive marker is not registered here; OnEnable does it when the marker is switched on.
    if (IsActiveAndEnabled())
        ScreenBubbles::Of(scene()).AddScreen(this, &transform(), _bubbleTransform, ScreenBubbles::kEdgeMarker);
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
    // Brings the angle to the signed range: 270 becomes -90, while 180 stays 180.
    return z > 180.0f ? z - 360.0f : z;
}

void EnemiesIncomingBubble::OnEnable() {
    if (Event<>* placed = Helper::CameraPlaced(scene()))
        _cameraPlaced = placed->Add(this, &EnemiesIncomingBubble::Reposition);
    ScreenBubbles::Of(scene()).AddScreen(this, &transform(), _bubbleTransform, ScreenBubbles::kEdgeMarker);
}

void EnemiesIncomingBubble::OnDisable() {
    _cameraPlaced.Disconnect();
    ScreenBubbles::RemoveFrom(scene(), this);
}

// The fallback for a scene without the event. With a live connection it stays out, so the marker
// is not placed a second time, possibly from a camera that has yet to move.
void EnemiesIncomingBubble::LateUpdate() {
    if (!_cameraPlaced.Connected()) Reposition();
}

void EnemiesIncomingBubble::Reposition() {
    if (!_isShown) return;
    Transform* target = _target.Get();
    Camera* camera = Helper::Camera();
    if (!target || !camera) return;

    const ScreenBounds bounds{_xMin, _xMax, _yMin, _yMax};
    _inScreenPosition = ScreenPin::Pin(ScreenPin::ToScreen(*camera, target->position() + _offset), _offset.y, bounds);

    // The arrow follows where the marker stood before this move.
    const float angle = ScreenPin::EdgeAngle(transform().position(), bounds, ScreenPin::kEdgeTolerance);
    if (_bubbleTransform) _bubbleTransform->transform().SetLocalEulerAngles({0, 0, angle});

    transform().SetPosition(_inScreenPosition);
}

}  // namespace sf
