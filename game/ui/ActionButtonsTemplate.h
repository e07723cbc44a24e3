// The character's three cannon buttons at the bottom of the screen, big and round with an icon
// and a caption: pick up (blue, a box lifted) on the left, deploy (green, a cannon set on its
// pad) in the middle, merge (violet, a double chevron up) on the right. Pick up and merge can
// show together; deploy never shows with pick up. They start popped out; the character shows
// the ones possible.
#pragma once

#include "engine/core/Math.h"

namespace sf {

class GameObject;
class MyButton;

class ActionButtonsTemplate {
public:
    ActionButtonsTemplate() = delete;

    static constexpr float kSize = 190;     ///< reference units, a button's diameter
    static constexpr float kBottom = 300;   ///< reference units from the screen's bottom to the buttons' centres
    static constexpr float kSpacing = 230;  ///< reference units between the centres
    static constexpr Color kDeployFace = Color::Hex(0x22a447);
    static constexpr Color kMergeFace = Color::Hex(0x8b5cf6);
    static constexpr Color kPickUpFace = Color::Hex(0x1d8fe0);

    struct Buttons {
        MyButton* drop = nullptr;    ///< "DropButton", deploys
        MyButton* merge = nullptr;   ///< "MergeButton"
        MyButton* pickUp = nullptr;  ///< "PickUpButton"
    };

    /// The three buttons, named after the character's fields that hold them, under `canvas`
    /// (a screen canvas); call inside a template builder.
    static Buttons Build(GameObject& canvas);
};

}  // namespace sf
