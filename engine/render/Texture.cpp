/*
 * Keeps a picture as RGBA bytes and makes striped and checkered ones. Writes go through SetPixel,
 * which raises the version that tells the renderer to upload again. Ids are handed out from a
 * shared atomic counter.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace sf {

namespace {
// Starts at 1 because RenderSystem uses 0 as the key for no texture.
std::atomic<uint64_t> g_nextTextureId{1};
// Adding 0.5 rounds to the nearest byte: 0.5 becomes 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

Texture::Texture(int width, int height, Color fill)
    : _id(g_nextTextureId.fetch_add(1)),
      _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) SetPixel(x, y, fill);
    // Filling raised the version once per pixel; a new texture starts at 1 again.
    _version = 1;
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    p[0] = Byte(c.r);
    p[1] = Byte(c.g);
    p[2] = Byte(c.b);
    p[3] = Byte(c.a);
    ++_version;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::shared_ptr<Texture> Texture::Stripes(int width, int height, Color a, Color b, int stripes) {
    auto t = std::make_shared<Texture>(width, height, a);
    stripes = std::max(stripes, 1);
    for (int x = 0; x < t->width(); ++x) {
        // Width 8 with 2 stripes gives bands 2 pixels wide, with b at x = 2, 3, 6 and 7.
        bool second = (x * stripes * 2 / t->width()) % 2 == 1;
        if (second)
            for (int y = 0; y < t->height(); ++y) t->SetPixel(x, y, b);
    }
    return t;
}

std::shared_ptr<Texture> Texture::Checker(int size, Color a, Color b, int cells) {
    auto t = std::make_shared<Texture>(size, size, a);
    // Cells are counted per side: size 4 with 2 cells gives 2x2 blocks, b where column plus row is
    // odd.
    cells = std::max(cells, 1);
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x)
            if (((x * cells / t->width()) + (y * cells / t->height())) % 2 == 1) t->SetPixel(x, y, b);
    return t;
}

}  // namespace sf
