// Lays out a bullet-count bubble's low look around its edge pointer, as the route marker does:
// the pointer (a child turned by the low background) shows exactly while that background is on,
// and the visible part moves back from it so the pointer's tip sits on the bubble's point and
// stays on the screen at its edges. The bubble switches only the background image, and an image
// switched off still leaves its child objects drawn.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ScopedConnection.h"

namespace sf {

class GameObject;
class Image;
class Transform;

class LowBubbleLayout : public Component {
public:
    // Authored: parts of the bubble's own tree.
    /// `visible` is the bubble's visible part, `radius` half its size in reference units.
    void SetParts(Image* lowBackground, GameObject* pointer, Transform* visible, float radius);

    /// Laid out after the bubble has been placed, once the camera has moved.
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Layout();

    Image* _lowBackground = nullptr;
    GameObject* _pointer = nullptr;
    Transform* _visible = nullptr;
    float _radius = 0;
    ScopedConnection _cameraPlaced;
};

}  // namespace sf
