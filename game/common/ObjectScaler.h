// A marker that grows while a body of the watched layers stands in its trigger volume.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/tween/TweenManager.h"

namespace sf {

class Transform;

class ObjectScaler : public Component {
public:
    static constexpr float kDuration = 0.25f;  ///< seconds of each grow and shrink

    bool IsOccupied() const { return _isOccupied; }

    // Authored.
    /// Only bodies on these layers count.
    void SetCheckLayer(LayerMask layers) { _checkLayer = layers; }
    /// The object to grow; its scale (x) now is its resting scale (taken again on creation).
    void SetObjectToScale(Transform* obj);
    /// Growth factor while occupied (times the scale the object had on creation).
    void SetScaleAmount(float factor) { _scaleAmount = factor; }

    void Awake() override;
    void OnTriggerEnter(Collider& self, Collider& other) override;
    void OnTriggerExit(Collider& self, Collider& other) override;

private:
    bool Counts(const Collider& other) const;
    void ScaleTo(float scale);

    LayerMask _checkLayer;
    Ref<Transform> _objectToScale;
    float _scaleAmount = 1.2f;
    float _startScale = 1;  ///< the object's scale (x) on creation
    bool _isOccupied = false;
    Tween _scaleTween;
};

}  // namespace sf
