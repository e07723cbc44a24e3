// The full-stack marker: shown on top of the character's stack while the stack is at its capacity.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {

class GameObject;
class ResourceCourier;

class MaxBubbleView : public Component {
public:
    static constexpr float kHeightOverTop = 1;  ///< scene units above the top item

    bool IsShown() const { return _isShown; }

    // Authored.
    /// The character (a courier: its takes and drops drive the marker).
    void SetPlayer(ResourceCourier* player);
    /// The marker object; it rests under this component's object while hidden.
    void SetMaxBubble(GameObject* marker);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void TryShowBubble();
    void TryHideBubble();
    void Subscribe();
    void Unsubscribe();

    Ref<ResourceCourier> _player;
    Ref<GameObject> _maxBubble;
    bool _isShown = false;
};

}  // namespace sf
