// The developer panel's button that takes the whole screen interface away (the windows, the
// counters and the panel itself), for clean pictures of the game. A tap in the top-right corner
// of the screen brings the windows and the counters back; the panel stays hidden.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/ui/MyButton.h"

namespace sf {

class DevPanel;
class ResourceView;
class SceneUI;

class HideAllUIButton : public MyButton {
public:
    /// Seconds after the start before the counter panel is looked up (it is built beside the panel).
    static constexpr float kFindResourceViewDelay = 0.5f;
    /// The corner square's side is the screen's shorter side divided by this.
    static constexpr int kCornerDivisor = 5;

    /// The top-right square of the screen (pixels, y up) in which a tap brings the interface back.
    static bool IsInCorner(Vec2 screenPoint, int screenWidth, int screenHeight);

    /// The corner watch is running (owned by the SceneUI).
    bool IsWatchingCorner() const;

    void ClickButton() override;

    void Awake() override;
    void Start() override;

private:
    Routine FindResourceViewLater();
    static Routine WatchCorner(Ref<SceneUI> sceneUi, Ref<ResourceView> resourceView);

    Ref<SceneUI> _sceneUi;
    Ref<DevPanel> _devPanelWindow;
    Ref<ResourceView> _resourceView;
    /// The corner watch, a routine of the SceneUI: it keeps running while this panel is hidden.
    RoutineHandle _cornerWatch;
};

}  // namespace sf
