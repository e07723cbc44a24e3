#include "game/enemies/MarkerLayout.h"

#include "engine/core/GameObject.h"
#include "game/common/Helper.h"
#include "game/enemies/MarkerArrow.h"

namespace sf {

// The marker on the same object subscribed before this, so its arrow's turn for this frame is in
// place here.
void MarkerLayout::OnEnable() {
    if (Event<>* placed = Helper::CameraPlaced(scene())) _cameraPlaced = placed->Add(this, &MarkerLayout::Layout);
}

void MarkerLayout::OnDisable() { _cameraPlaced.Disconnect(); }

void MarkerLayout::LateUpdate() {
    if (!_cameraPlaced.Connected()) Layout();
}

void MarkerLayout::Layout() {
    if (!_bubble) return;
    const Vec2 dir = MarkerArrow::Direction(_bubble->localEulerAngles().z);
    const float back = _radius * MarkerArrow::kTipDistance;
    _bubble->SetLocalPosition({-dir.x * back, -dir.y * back, 0});
}

}  // namespace sf
