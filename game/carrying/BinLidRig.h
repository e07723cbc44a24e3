// Swings the bin's lid from its animator's state: open while "trashcan_Open1" plays, shut
// again in "trashcan" (the state the bin rests in).
#pragma once

#include "engine/core/Component.h"

namespace sf {

class Animator;
class Transform;

class BinLidRig : public Component {
public:
    float openAngle = 110;   ///< degrees about the hinge's x axis when wide open (the lid lies towards -z)
    float openTime = 0.15f;  ///< seconds from shut to wide open
    float closeTime = 0.3f;  ///< seconds from wide open to shut

    /// `lid` is the hinge the lid hangs from, in the bin's own tree.
    void SetParts(Animator* animator, Transform* lid);

    /// 0 shut to 1 wide open.
    float Openness() const { return _open; }

    void LateUpdate() override;

private:
    Animator* _animator = nullptr;
    Transform* _lid = nullptr;
    float _open = 0;
};

}  // namespace sf
