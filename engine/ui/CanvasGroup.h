// Fades and switches input for an object and everything under it. Groups inside groups
// multiply their alpha and AND their flags, unless a group ignores its parents. A group that
// does not block raycasts lets the pointer through to what lies below; one that is only not
// interactable still catches the pointer (it is still "over the interface") but its buttons
// do not click.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sf {

class CanvasGroup : public Component {
public:
    /// Start fresh from this group instead of combining with the groups above.
    bool ignoreParentGroups = false;

    float alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = Clamp01(a); }
    bool interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }

    void Awake() override;

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace sf
