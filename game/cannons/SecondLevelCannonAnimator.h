// Recoil of the second-level cannon: both barrels kick back and return together.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/cannons/ICannonAnimator.h"

namespace sf {

class SecondLevelCannonAnimator : public Component, public ICannonAnimator {
public:
    static constexpr float kKickDistance = 0.2f;  ///< scene units each barrel moves back (local z)
    static constexpr float kKickTime = 0.1f;      ///< seconds of the kick, and again of the return

    void AnimateShot() override;
    void ResetRotation() override {}

    // Authored.
    void SetBarrels(Transform* barrel1, Transform* barrel2) {
        _barrel1 = barrel1;
        _barrel2 = barrel2;
    }

private:
    Ref<Transform> _barrel1;
    Ref<Transform> _barrel2;
};

}  // namespace sf
