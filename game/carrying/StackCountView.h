// The number of carried items over a courier's stack while it holds more than one: stacked packs
// look like one pack from the high camera. It keeps above the top item, and higher still while
// the stack is full, where the full-stack marker stands.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {

class GameObject;
class ResourceCourier;
class Text;

class StackCountView : public Component {
public:
    static constexpr float kHeightOverTop = 1.0f;   ///< metres above the top item
    static constexpr float kOverFullMarker = 0.9f;  ///< metres more while the stack is full

    bool IsShown() const;
    int ShownCount() const { return _shown; }

    // Authored.
    void SetCourier(ResourceCourier* courier) { _courier = courier; }
    /// The label and its holder (facing the camera); the holder is moved in the world.
    void SetLabel(GameObject* holder, Text* label);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    Ref<ResourceCourier> _courier;
    Ref<GameObject> _holder;
    Ref<Text> _label;
    int _shown = 0;
};

}  // namespace sf
