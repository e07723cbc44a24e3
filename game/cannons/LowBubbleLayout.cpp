#include "game/cannons/LowBubbleLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/common/Helper.h"
#include "game/enemies/MarkerArrow.h"

namespace sf {

void LowBubbleLayout::SetParts(Image* lowBackground, GameObject* pointer, Transform* visible, float radius) {
    _lowBackground = lowBackground;
    _pointer = pointer;
    _visible = visible;
    _radius = radius;
}

// The bubble on the same object subscribed before this (it comes first), so its turn of the
// indicator for this frame is in place here.
void LowBubbleLayout::OnEnable() {
    if (Event<>* placed = Helper::CameraPlaced(scene())) _cameraPlaced = placed->Add(this, &LowBubbleLayout::Layout);
}

void LowBubbleLayout::OnDisable() { _cameraPlaced.Disconnect(); }

void LowBubbleLayout::LateUpdate() {
    if (!_cameraPlaced.Connected()) Layout();
}

void LowBubbleLayout::Layout() {
    if (!_lowBackground || !_pointer) return;
    const bool low = _lowBackground->enabled();
    if (_pointer->activeSelf() != low) _pointer->SetActive(low);
    if (!_visible) return;
    if (!low) {
        _visible->SetLocalPosition({0, 0, 0});
        return;
    }
    const Vec2 dir = MarkerArrow::Direction(_lowBackground->transform().localEulerAngles().z);
    const float back = _radius * MarkerArrow::kTipDistance;
    _visible->SetLocalPosition({-dir.x * back, -dir.y * back, 0});
}

}  // namespace sf
