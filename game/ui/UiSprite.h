// A picture for an interface image: one of the procedural shapes in one colour. Windows,
// counters and levels hand these around where an artist would hand over a sprite.
#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace sf {

struct UiSprite {
    ImageShape shape = ImageShape::Rect;
    Color color = Color::White();

    /// Shows this sprite on `image` (its shape and colour).
    void ApplyTo(Image& image) const {
        image.shape = shape;
        image.SetColor(color);
    }
    bool operator==(const UiSprite&) const = default;

    /// The game's named pictures ("coin", "bullet", ...); false for an unknown name.
    static bool TryGetNamed(std::string_view name, UiSprite& out);
    /// As TryGetNamed; an unknown name gives a plain white rectangle.
    static UiSprite Named(std::string_view name);
};

}  // namespace sf
