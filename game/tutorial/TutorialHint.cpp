/*
 * Keeps the instruction line and the edge marker in step with what was last asked of them. Say
 * stores the line, and an empty one switches the banner off. The target is held as a reference and
 * tested again in LateUpdate, which decides whether the marker shows; PointAt runs that test at
 * once rather than a frame later. Banner, label and marker may be absent, and the work that needs
 * them is then skipped.
 */
#include "game/tutorial/TutorialHint.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/common/Helper.h"
#include "game/common/ScreenPin.h"
#include "game/enemies/EnemiesIncomingBubble.h"

namespace sf {

void TutorialHint::SetBanner(GameObject* banner, Text* label) {
    _banner = banner;
    _label = label;
    if (banner) banner->SetActive(!_line.empty());
}

void TutorialHint::SetEdgeMarker(EnemiesIncomingBubble* marker) {
    _marker = marker;
    if (marker) marker->Hide();
}

void TutorialHint::Say(std::string_view line) {
    _line = line;
    if (Text* label = _label.Get()) label->SetText(line);
    if (GameObject* banner = _banner.Get()) banner->SetActive(!_line.empty());
}

bool TutorialHint::IsShown() const {
    const GameObject* banner = _banner.Get();
    return banner && banner->activeSelf();
}

void TutorialHint::PointAt(Transform* target) {
    _target = target;
    if (EnemiesIncomingBubble* marker = _marker.Get(); marker && target) marker->Init(target);
    LateUpdate();
}

void TutorialHint::StopPointing() {
    _target.Reset();
    if (EnemiesIncomingBubble* marker = _marker.Get()) marker->Hide();
}

bool TutorialHint::IsPointingFromEdge() const {
    const EnemiesIncomingBubble* marker = _marker.Get();
    return marker && marker->IsShown();
}

// The marker is pinned inside the bounds the route markers keep (below the bars, clear of the
// edges); a target whose point lies outside them cannot be seen with its arrow, so it is pointed at.
void TutorialHint::LateUpdate() {
    EnemiesIncomingBubble* marker = _marker.Get();
    Transform* target = _target.Get();
    const Camera* camera = Helper::Camera();
    if (!marker || !camera) return;
    // A cleared target, or one whose reference no longer resolves, ends here with the marker
    // hidden.
    if (!target) {
        if (marker->IsShown()) marker->Hide();
        return;
    }
    const Vec3 screen = ScreenPin::ToScreen(*camera, target->position());
    // A z of zero or less counts as off screen whatever x and y are; a point exactly on a bound
    // counts as on screen.
    const bool offScreen = screen.z <= 0 || screen.x < marker->xMin() || screen.x > marker->xMax() ||
                           screen.y < marker->yMin() || screen.y > marker->yMax();
    if (offScreen && !marker->IsShown()) {
        marker->Show();
        marker->Init(target);
    } else if (!offScreen && marker->IsShown()) {
        marker->Hide();
    }
}

}  // namespace sf
