// The kick of a cannon barrel: back along its local z and forward again, shared by the level
// animators.
#pragma once

namespace sf {

class Transform;

class BarrelRecoil {
public:
    BarrelRecoil() = delete;

    /// Moves the barrel's local z back by `distance` over `time` seconds, then returns it to the
    /// z it had now over another `time` seconds (default easing).
    static void Kick(Transform& barrel, float distance, float time);
};

}  // namespace sf
