// The marker of a route on the screen canvas: it sits over the route's entry, clamped to the
// screen's edges when the entry is off screen, and its arrow turns towards the edge it sits on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"
#include "engine/core/Transform.h"

namespace sf {

class RectTransform;

class EnemiesIncomingBubble : public Component {
public:
    /// A point behind the camera, mirrored to just in front of the camera plane so that its
    /// projection lands on the correct side of the screen instead of flipped.
    static Vec3 BehindCameraCorrection(Vec3 point, Vec3 cameraPosition, Vec3 cameraForward);

    void Init(Transform* target);
    void Show();
    void Hide();
    bool IsShown() const { return _isShown; }

    // Authored.
    /// Scene units added to the target's position; its y is also added to the screen y, in pixels.
    void SetOffset(Vec3 offset) { _offset = offset; }
    void SetBubbleTransform(RectTransform* bubble) { _bubbleTransform = bubble; }
    RectTransform* BubbleTransform() const { return _bubbleTransform; }

    /// Clamp bounds in screen pixels, as computed by Init.
    float xMin() const { return _xMin; }
    float xMax() const { return _xMax; }
    float yMin() const { return _yMin; }
    float yMax() const { return _yMax; }
    /// The last computed screen position: x and y clamped, z the depth.
    Vec3 InScreenPosition() const { return _inScreenPosition; }
    /// The arrow's current turn about the screen normal, degrees.
    float ArrowAngle() const;

    /// Placed once the camera has moved this frame (in LateUpdate where no camera brain moves it).
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Reposition();

    Vec3 _offset{};
    RectTransform* _bubbleTransform = nullptr;  ///< a child of the marker
    bool _isShown = true;
    float _xMin = 0, _xMax = 0, _yMin = 0, _yMax = 0;
    Vec3 _inScreenPosition{};
    Ref<Transform> _target;
    ScopedConnection _cameraPlaced;
};

}  // namespace sf
