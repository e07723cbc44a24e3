// The part of the screen the interface leaves to the world while a level is played: below the
// bars, the wave line and the wallet's counter at the top, above the character's action buttons
// at the bottom. The follow view keeps the character and the next threat inside it.
#pragma once

#include "engine/ui/Canvas.h"
#include "game/ui/ActionButtonsTemplate.h"

namespace sf {

class PlayBand {
public:
    PlayBand() = delete;

    /// Reference units from the screen's top down to the lowest of the top interface (the wallet's
    /// counter ends 470 down, the wave line 362), with a little room.
    static constexpr float kTopCover = 480;
    /// Reference units from the screen's bottom up to the top of the action buttons, with room.
    static constexpr float kBottomCover = ActionButtonsTemplate::kBottom + ActionButtonsTemplate::kSize / 2 + 10;

    /// The band's bottom and top as picture heights (-1 the screen's bottom, 1 its top) on a
    /// screen of `width` x `height` pixels; the interface keeps its portrait size (it fits the
    /// reference), so a landscape screen gives the same shares as a portrait one of its height.
    static void PictureRange(int width, int height, float& bottom, float& top) {
        const float scale = Canvas::FitScaleFor(width, height);
        const float h = static_cast<float>(height < 1 ? 1 : height);
        bottom = -1 + 2 * kBottomCover * scale / h;
        top = 1 - 2 * kTopCover * scale / h;
    }
};

}  // namespace sf
