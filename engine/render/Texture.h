// An RGBA texture kept as CPU pixels; the renderer mirrors it to the GPU whenever its
// version changes. Textures repeat, so a scrolling texture offset wraps around.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace sf {

class Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture(int width, int height, Color fill = Color::White());

    /// Vertical bands of two colours, `stripes` pairs across the width (a conveyor belt).
    static std::shared_ptr<Texture> Stripes(int width, int height, Color a, Color b, int stripes);
    static std::shared_ptr<Texture> Checker(int size, Color a, Color b, int cells);

    uint64_t id() const { return _id; }
    uint32_t version() const { return _version; }
    int width() const { return _width; }
    int height() const { return _height; }
    /// Rows from the bottom (v = 0) up, 4 bytes a pixel.
    const std::vector<uint8_t>& pixels() const { return _pixels; }

    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    /// Linear filtering (smooth) or nearest (crisp stripes).
    bool smooth() const { return _smooth; }
    void SetSmooth(bool smooth) {
        _smooth = smooth;
        ++_version;
    }

private:
    uint64_t _id;
    uint32_t _version = 1;
    int _width, _height;
    bool _smooth = false;
    std::vector<uint8_t> _pixels;
};

}  // namespace sf
