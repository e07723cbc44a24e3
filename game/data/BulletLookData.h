// How one bullet type looks in flight and where it lands (assets/bullets.json, keyed by the
// BulletType name): what the bullet templates are built from.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Math.h"
#include "game/data/BulletType.h"

namespace sf {

struct BulletLookData {
    /// The BulletType names in value order, as the data files write them.
    static constexpr std::array<std::string_view, 5> kTypeNames = {
        "PlayerBullet", "FirstCannonBullet", "SecondCannonBullet", "ThirdCannonBullet", "MedievalBullets"};
    static_assert(static_cast<int>(sf::BulletType::MedievalBullets) + 1 == static_cast<int>(kTypeNames.size()));

    sf::BulletType Type = sf::BulletType::PlayerBullet;  ///< the type this look belongs to (its key)
    Color color = Color::Hex(0x2b2d42);                  ///< the ball's colour
    float size = 0.25f;                                  ///< units: diameter of the ball
    Color trail = Color::Hex(0xffd166);                  ///< colour of the streak behind it
    Color impact = Color::Hex(0xff7b00);                 ///< colour of the burst where it hits
};

}  // namespace sf
