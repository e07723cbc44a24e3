#include "game/ui/CanvasGroupExtension.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"

namespace sf {

namespace {

void RefuseNegative(float value, const char* argument) {
    if (value < 0)
        throw std::invalid_argument(std::string(CanvasGroupExtension::kNegativeValue) + " (parameter '" + argument +
                                    "')");
}

void SwitchInputOff(CanvasGroup& group) {
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
}

}  // namespace

void CanvasGroupExtension::Hide(CanvasGroup& canvasGroup, float duration, float delay, SmallFunction<void()> callback) {
    // Both checked before anything is touched, so a refused call leaves the group as it was.
    RefuseNegative(duration, "duration");
    RefuseNegative(delay, "delay");
    GameObject& owner = canvasGroup.gameObject();
    TweenManager& tweens = owner.scene().tweens();
    tweens.Kill(owner, false);

    // The tweens below belong to the group's object, so they end quietly with it; the group
    // pointer they hold never outlives it.
    CanvasGroup* group = &canvasGroup;
    if (delay == 0) {
        SwitchInputOff(canvasGroup);
        if (duration == 0) {
            canvasGroup.SetAlpha(0);
            if (callback) callback();
            return;
        }
    }
    Sequence fade = tweens.CreateSequence(owner);
    fade.SetDelay(delay);
    if (delay > 0) fade.AppendCallback([group] { SwitchInputOff(*group); });
    // Reads the alpha when the fade begins, not now: something may change it during the delay.
    fade.Append(tweens.To(
        owner,
        [group] {
            return Vec4{group->alpha(), 0, 0, 0};
        },
        [group](Vec4 a) { group->SetAlpha(a.x); }, Vec4{0, 0, 0, 0}, duration));
    if (callback) fade.OnComplete(std::move(callback));
}

}  // namespace sf
