// What a paused window shows over the still game: the picture dimmed, a card saying "PAUSED"
// and how to play on. It is painted into the frame's interface list, after every canvas.
#pragma once

#include <string_view>

namespace sf {

struct UiDrawList;

class PauseCard {
public:
    static constexpr std::string_view kTitle = "PAUSED";
    static constexpr std::string_view kHints[] = {"Click or tap to play on,", "or press Esc, P or Start"};

    /// Adds the card as one more screen command for a surface of `width` x `height` pixels.
    static void Paint(UiDrawList& out, int width, int height);
};

}  // namespace sf
