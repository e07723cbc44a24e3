/*
 * Resolves picture names to sprites through one compile-time table. The search is linear and
 * compares whole names, case included.
 */
#include "game/ui/UiSprite.h"

#include <array>
#include <utility>

namespace sf {

namespace {

struct NamedSprite {
    std::string_view name;
    UiSprite sprite;
};

// Icon entries go through UiSprite::Icon, which sets the shape to Custom; the bar entries name a
// shape and leave the icon at None, so ApplyTo takes its shape branch for them.
constexpr std::array kNamed = {
    NamedSprite{"coin", UiSprite::Icon(GameIcon::Coin, Color::Hex(0xffc83d))},
    NamedSprite{"bullet", UiSprite::Icon(GameIcon::Bullet, Color::Hex(0xe0a040))},
    NamedSprite{"cannon", UiSprite::Icon(GameIcon::Cannon, Color::Hex(0x5a6b7d))},
    NamedSprite{"heart", UiSprite::Icon(GameIcon::Heart, Color::Hex(0xe5484d))},
    NamedSprite{"vibration_on", UiSprite::Icon(GameIcon::Vibration, Color::White())},
    NamedSprite{"vibration_off", UiSprite::Icon(GameIcon::VibrationOff, Color::Hex(0xcbd5e1))},
    NamedSprite{"sound_on", UiSprite::Icon(GameIcon::Sound, Color::White())},
    NamedSprite{"sound_off", UiSprite::Icon(GameIcon::SoundOff, Color::Hex(0xcbd5e1))},
    NamedSprite{"progress_fill", {ImageShape::RoundedRect, Color::Hex(0xf2b233)}},
    NamedSprite{"progress_bottom", {ImageShape::RoundedRect, Color::Hex(0x2b2f3a, 0.85f)}},
    NamedSprite{"hitpoints_fill", {ImageShape::RoundedRect, Color::Hex(0x4cc255)}},
};

}  // namespace

// `out` is written only on a match. Named relies on that: after a miss, its default-built sprite
// comes back untouched.
bool UiSprite::TryGetNamed(std::string_view name, UiSprite& out) {
    for (const NamedSprite& n : kNamed)
        if (n.name == name) {
            out = n.sprite;
            return true;
        }
    return false;
}

UiSprite UiSprite::Named(std::string_view name) {
    UiSprite s;
    TryGetNamed(name, s);
    return s;
}

}  // namespace sf
