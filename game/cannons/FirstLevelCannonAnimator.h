// Recoil of the first-level cannon: its one barrel kicks back and returns.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/cannons/ICannonAnimator.h"

namespace sf {

class FirstLevelCannonAnimator : public Component, public ICannonAnimator {
public:
    static constexpr float kKickDistance = 0.2f;  ///< scene units the barrel moves back (local z)
    static constexpr float kKickTime = 0.1f;      ///< seconds of the kick, and again of the return

    void AnimateShot() override;
    void ResetRotation() override {}

    // Authored.
    void SetBarrel(Transform* barrel) { _barrel = barrel; }

private:
    Ref<Transform> _barrel;
};

}  // namespace sf
