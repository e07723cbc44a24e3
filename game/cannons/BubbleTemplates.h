// Object templates of the ammunition markers. The bullet-count bubble is a round label on the
// screen canvas over its cannon: a bullet and the count, white on navy; when the cannon runs low
// it turns orange, its bullet goes white and an orange pointer turns towards the screen edge the
// cannon lies beyond (down at the cannon itself while it is on screen), the bubble standing back
// from the pointer's tip. The full-stack marker is an orange "MAX" tag in the world over the top
// of the character's stack.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace sf {

class GameObject;

class BubbleTemplates {
public:
    BubbleTemplates() = delete;

    static constexpr Vec2 kBubbleSize{128, 128};  ///< reference units, the round visible part
    static constexpr Color kNormalBack = Color::Hex(0x1e293b, 0.92f);
    static constexpr Color kLowBack = Color::Hex(0xea580c);
    static constexpr Color kBrass = Color::Hex(0xf2c14e);

    /// A "BulletCountBubble" carrying a BulletCountBubble, its visible part "Bubble" shown and
    /// its low look off; the pool switches it off and on. `offset` is from the cannon, metres.
    static Template BulletCount(Vec3 offset);
    /// The full-stack marker "MaxBubble" (switched off), a world-space tag facing the camera.
    static GameObject* MaxMarker(GameObject& parent);
};

}  // namespace sf
