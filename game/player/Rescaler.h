// A marker that pops up while its machine has something to take, and grows while the character
// stands in its zone.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"
#include "engine/tween/TweenManager.h"

namespace sf {

class PlayerTriggerZone;
class Player;
class Transform;

class Rescaler : public Component {
public:
    static constexpr float kDuration = 0.25f;    ///< seconds of every scale animation
    static constexpr float kGrowFactor = 1.16f;  ///< while the character stands in the zone

    /// Whether the zone's enter and exit may change the scale (the machine switches it).
    bool DoRescale = false;

    void ScaleZero();
    void ScaleOriginal();

    void OnEnable() override;
    void OnDisable() override;

    // Authored.
    void SetTrigger(PlayerTriggerZone* trigger);
    void SetObjectToRescale(Transform* obj) { _objToRescale = obj; }

private:
    void Subscribe();
    void ScaleUp(Player& player);
    void ScaleDown(Player& player);
    void ScaleTo(float scale);

    Ref<PlayerTriggerZone> _trigger;
    Ref<Transform> _objToRescale;  ///< the marker
    float _startScale = 1;         ///< authored scale (x), taken when enabled
    Tween _scaleTween;
    /// The trigger's enter and exit, while enabled.
    std::vector<ScopedConnection> _subscriptions;
};

}  // namespace sf
