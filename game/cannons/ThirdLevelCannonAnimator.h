// Recoil of the third-level cannon: its barrel spins two full turns while it kicks back and returns.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/cannons/ICannonAnimator.h"

namespace sf {

class ThirdLevelCannonAnimator : public Component, public ICannonAnimator {
public:
    static constexpr float kSpinDegrees = 720;     ///< turn about the barrel's z per shot
    static constexpr float kSpinTime = 0.45f;      ///< seconds of the spin
    static constexpr float kKickDistance = 0.15f;  ///< scene units the barrel moves back (local z)
    static constexpr float kKickTime = 0.1f;       ///< seconds of the kick, and again of the return

    void AnimateShot() override;
    /// The barrel's world rotation back to the identity.
    void ResetRotation() override;

    // Authored.
    void SetBarrel(Transform* barrel) { _barrel = barrel; }

private:
    Ref<Transform> _barrel;
};

}  // namespace sf
