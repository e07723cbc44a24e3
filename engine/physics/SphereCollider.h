// A sphere collider: a circle on the ground plane. Its radius may change at run time.
#pragma once

#include "engine/physics/Collider.h"

namespace sf {

class SphereCollider : public Collider {
public:
    float radius() const { return _radius; }
    /// Metres, scaled by the object's largest scale axis. Takes effect at the next physics
    /// step: bodies newly inside enter then, those left outside exit then.
    void SetRadius(float value);
    ColliderShape shape() const override;

private:
    float _radius = 0.5f;
};

}  // namespace sf
