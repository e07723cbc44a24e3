// One gun model of the character's hand gun: shown while the character shoots, with the point
// its bullets leave from.
#pragma once

#include "engine/core/Component.h"

namespace sf {

class Transform;

class GunView : public Component {
public:
    /// Where bullets start.
    Transform& MuzzleTransform() const;

    void Show();
    void Hide();

    // Authored: a point of the model's own tree; the model itself when absent.
    void SetMuzzleTransform(Transform* muzzle) { _muzzleTransform = muzzle; }

private:
    Transform* _muzzleTransform = nullptr;
};

}  // namespace sf
