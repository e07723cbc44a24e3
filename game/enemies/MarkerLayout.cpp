/*
 * Each frame sets the bubble back from the marker's point: unturned with radius 40, it sits 58
 * units above.
 */
#include "game/enemies/MarkerLayout.h"

#include "engine/core/GameObject.h"
#include "game/enemies/MarkerArrow.h"

namespace sf {

void MarkerLayout::LateUpdate() {
    if (!_bubble) return;
    const Vec2 dir = MarkerArrow::Direction(_bubble->localEulerAngles().z);
    const float back = _radius * MarkerArrow::kTipDistance;
    _bubble->SetLocalPosition({-dir.x * back, -dir.y * back, 0});
}

}  // namespace sf
