/*
 * A click hides the windows, the counters and the enclosing panel, then leaves a routine running
 * that waits for a fresh touch in the corner. Awake and the delayed lookup from Start gather the
 * targets, and ClickButton passes two of them on to the watch. The targets are held as references
 * that are checked on use, so one that is absent is skipped, except that without a SceneUI nothing
 * is hidden.
 */
#include "game/ui/HideAllUIButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "game/common/Helper.h"
#include "game/ui/CanvasGroupExtension.h"
#include "game/ui/DevPanel.h"
#include "game/ui/ResourceView.h"
#include "game/ui/SceneUI.h"

namespace sf {

bool HideAllUIButton::IsInCorner(Vec2 screenPoint, int screenWidth, int screenHeight) {
    // On a 1080 by 1920 screen the side is 1080 / 5 = 216, so a tap counts when x is above 864 and
    // y above 1704.
    const float corner = static_cast<float>(std::min(screenWidth, screenHeight)) / static_cast<float>(kCornerDivisor);
    // Screen positions grow upwards, so the top edge is the largest y.
    return screenPoint.x > static_cast<float>(screenWidth) - corner &&
           screenPoint.y > static_cast<float>(screenHeight) - corner;
}

void HideAllUIButton::Awake() {
    MyButton::Awake();
    _sceneUi = scene().FindObjectOfType<SceneUI>();
    // Starts at the button's own object and climbs, so the nearest enclosing panel is taken.
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* panel = t->gameObject().GetComponent<DevPanel>()) {
            _devPanelWindow = panel;
            break;
        }
}

void HideAllUIButton::Start() { StartRoutine(FindResourceViewLater()); }

Routine HideAllUIButton::FindResourceViewLater() {
    // The counter panel may be built after this button; half a second later it is there.
    co_await Helper::GetWait(kFindResourceViewDelay);
    _resourceView = scene().FindObjectOfType<ResourceView>();
}

bool HideAllUIButton::IsWatchingCorner() const {
    SceneUI* sceneUi = _sceneUi.Get();
    return sceneUi && sceneUi->IsRoutineRunning(_cornerWatch);
}

void HideAllUIButton::ClickButton() {
    MyButton::ClickButton();
    SceneUI* sceneUi = _sceneUi.Get();
    if (!sceneUi) return;
    sceneUi->SetActiveAllWindow(false);
    if (ResourceView* counters = _resourceView.Get()) counters->gameObject().SetActive(false);
    if (DevPanel* panel = _devPanelWindow.Get(); panel && panel->canvasGroup())
        CanvasGroupExtension::Hide(*panel->canvasGroup(), 0, 0);
    // A second click replaces the earlier watch instead of leaving two running.
    sceneUi->StopRoutine(_cornerWatch);
    // The routine is static and gets its own references, so it does not touch this button while it
    // runs.
    _cornerWatch = sceneUi->StartRoutine(WatchCorner(_sceneUi, _resourceView));
}

Routine HideAllUIButton::WatchCorner(Ref<SceneUI> sceneUi, Ref<ResourceView> resourceView) {
    for (;;) {
        // From the next frame: the finger that clicked this button is still on the screen now.
        co_await NextFrame{};
        if (Input::touchCount() == 0) continue;
        const Touch& touch = Input::GetTouch(0);
        // Only the frame in which the finger lands counts; a finger that slides into the corner
        // later is ignored.
        if (touch.phase != TouchPhase::Began || touch.synthetic) continue;
        if (!IsInCorner(touch.position, Screen::width(), Screen::height())) continue;
        if (SceneUI* ui = sceneUi.Get()) ui->SetActiveAllWindow(true);
        if (ResourceView* counters = resourceView.Get()) counters->gameObject().SetActive(true);
        co_return;
    }
}

}  // namespace sf
