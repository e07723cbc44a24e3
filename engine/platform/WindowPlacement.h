// Where the game's window opens: a portrait 9:16 window that fits the usable area of the
// display (its title bar included), or the size and position the player left it at, made to
// fit whatever displays there are now. Pure arithmetic on rectangles, so it is tested
// headless; the SDL window supplies the displays and applies the result.
#pragma once

#include <span>

namespace sf {

/// A rectangle in screen points, y down from the top of the desktop (as window systems count).
struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool operator==(const WindowRect&) const = default;
};

class WindowPlacement {
public:
    WindowPlacement() = delete;

    /// The size the game asks for where the display has room: a phone screen at half size.
    static constexpr int kPreferredWidth = 540;
    static constexpr int kPreferredHeight = 960;
    /// Room kept above the window for a window manager's title bar, points. The window's own
    /// rectangle is its drawing area, so the bar would otherwise sit above the display's top.
    static constexpr int kTitleBarRoom = 40;
    /// Room kept below and beside the window for a frame, points.
    static constexpr int kFrameRoom = 8;
    /// Smallest remembered size taken as meant, points; anything smaller was a fault.
    static constexpr int kMinRememberedSize = 120;

    /// The window on a display with this usable area: 540 x 960 where it fits, otherwise the
    /// largest 9:16 portrait that fits; centred in the area below the title-bar room.
    static WindowRect Default(const WindowRect& usable);

    /// `remembered` made to fit: on the display that holds its centre (the first display when
    /// none does), shrunk with its shape kept when it is larger than that display's usable
    /// area, and moved so that the window and its title bar lie inside it. Displays are
    /// given by their usable areas; an empty list returns `remembered` as it is.
    static WindowRect Fit(const WindowRect& remembered, std::span<const WindowRect> usableAreas);

    /// The place to open at: `remembered` fitted when there is one, otherwise the default on
    /// the first display.
    static WindowRect Choose(const WindowRect* remembered, std::span<const WindowRect> usableAreas);

    /// The size and position saved in the player's preferences; false when none is saved or
    /// the saved values make no window (too small, or not numbers).
    static bool Load(WindowRect& out);
    /// Saves the size and position in the player's preferences (written at the store's next save).
    static void Save(const WindowRect& rect);
};

}  // namespace sf
