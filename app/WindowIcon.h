// The window's icon, drawn in code: the keep of a fort with its battlements on a sky tile.
#pragma once

#include <cstdint>
#include <vector>

namespace sf {

class WindowIcon {
public:
    WindowIcon() = delete;

    /// Side of the icon, pixels: what desktops show in task bars and switchers, scaled down.
    static constexpr int kSize = 64;

    /// `size` x `size` RGBA pixels, rows top first.
    static std::vector<uint8_t> Pixels(int size = kSize);
};

}  // namespace sf
