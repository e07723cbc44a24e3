// Feeds the character's animation controller: the running speed, and the carrying pose (layer
// 1) on while the courier has taken something and off once its stack is left empty.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"

namespace sf {

class Animator;
class Player;
class PlayerMovement;

class AnimatorSwitch : public Component {
public:
    static constexpr int kCarryLayer = 1;

    /// Id of the animation parameter "Speed".
    static int Speed();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetAnimationFloat(float value);
    void OnCarryLayer();
    void OffCarryLayer();

    // Authored.
    void SetAnimator(Animator* animator) { _animator = animator; }

private:
    Ref<Animator> _animator;
    PlayerMovement* _movement = nullptr;  ///< on this object
    Player* _player = nullptr;            ///< on this object
    /// The movement's and the courier's events, while enabled.
    std::vector<ScopedConnection> _subscriptions;
};

}  // namespace sf
