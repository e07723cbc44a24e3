// The game's icons (coin, bullet, cannon, gear, ...), drawn as custom image shapes in the
// image's colour and darker shades of it. Each is drawn in a unit square (y up) fitted and
// centred into the image's rectangle, so an icon keeps its square shape.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace sf {

class GameObject;

enum class GameIcon : uint8_t {
    None,
    Coin,
    Bullet,
    Cannon,
    Arrow,
    Gear,
    Vibration,
    Check,
    Cross,
    Plus,
    Restart,
    Heart,
    Deploy,        ///< a cannon set down on its pad
    Merge,         ///< two cannons become one of the next level
    PickUp,        ///< a box lifted off the ground
    VibrationOff,  ///< the phone still, struck through: vibration switched off
    Sound,         ///< a loudspeaker with sound waves
    SoundOff,      ///< the loudspeaker silent, struck through
};

class GameIcons {
public:
    GameIcons() = delete;

    /// Every icon but None, for lists and tests.
    static constexpr GameIcon kAll[] = {
        GameIcon::Coin,      GameIcon::Bullet,  GameIcon::Cannon, GameIcon::Arrow,  GameIcon::Gear,
        GameIcon::Vibration, GameIcon::Check,   GameIcon::Cross,  GameIcon::Plus,   GameIcon::Restart,
        GameIcon::Heart,     GameIcon::Deploy,  GameIcon::Merge,  GameIcon::PickUp, GameIcon::VibrationOff,
        GameIcon::Sound,     GameIcon::SoundOff};

    /// The function that draws `icon`; nullptr for None.
    static ImageDrawer DrawerOf(GameIcon icon);
    /// Shows `icon` on `image`; None shows a plain rectangle.
    static void Apply(Image& image, GameIcon icon);
    /// Adds an image showing `icon` in `color` to `obj`; it does not take the pointer.
    static Image* Add(GameObject& obj, GameIcon icon, Color color);
    /// The icon `image` shows; None when it shows none of them.
    static GameIcon Of(const Image& image);
};

}  // namespace sf
