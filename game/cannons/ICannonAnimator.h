// The recoil of one cannon level, a component beside that level's view.
#pragma once

namespace sf {

class ICannonAnimator {
public:
    virtual ~ICannonAnimator() = default;
    /// Plays one shot's recoil. A shot during a running recoil starts its own from where the
    /// barrels are; nothing is cancelled.
    virtual void AnimateShot() = 0;
    /// Puts the barrels back to rest (for the boxed pose).
    virtual void ResetRotation() = 0;
};

}  // namespace sf
