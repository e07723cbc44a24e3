// The kinds of bullet in flight: the player's gun has one, every cannon level names its own.
#pragma once

#include <cstdint>

namespace sf {

enum class BulletType : int32_t {
    PlayerBullet = 0,
    FirstCannonBullet = 1,
    SecondCannonBullet = 2,
    ThirdCannonBullet = 3,
    MedievalBullets = 4,  ///< available to settings assets; nothing depends on it
};

}  // namespace sf
