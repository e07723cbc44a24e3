// A picture for an interface image: one of the procedural shapes or one of the game's icons,
// in one colour. Windows, counters and levels hand these around where an artist would hand
// over a sprite.
#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "game/ui/GameIcons.h"

namespace sf {

struct UiSprite {
    ImageShape shape = ImageShape::Rect;
    Color color = Color::White();
    GameIcon icon = GameIcon::None;  ///< not None: the icon drawn (the shape is Custom)

    static constexpr UiSprite Icon(GameIcon shown, Color tint) { return {ImageShape::Custom, tint, shown}; }
    /// What `image` shows, as a sprite.
    static UiSprite ShownOn(const Image& image) { return {image.shape, image.color(), GameIcons::Of(image)}; }

    /// Shows this sprite on `image` (its shape or icon, and its colour).
    void ApplyTo(Image& image) const {
        if (icon != GameIcon::None) {
            GameIcons::Apply(image, icon);
        } else {
            image.shape = shape;
            image.drawer = nullptr;
        }
        image.SetColor(color);
    }
    bool operator==(const UiSprite&) const = default;

    /// The game's named pictures ("coin", "bullet", ...); false for an unknown name.
    static bool TryGetNamed(std::string_view name, UiSprite& out);
    /// As TryGetNamed; an unknown name gives a plain white rectangle.
    static UiSprite Named(std::string_view name);
};

}  // namespace sf
