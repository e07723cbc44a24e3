/*
 * Packs glyph bitmaps onto horizontal shelves in one square texture and remembers where each one
 * went. Find looks in the map first; on a miss it measures the glyph, has Pack reserve a place,
 * rasterises into it and raises the texture version. BeginFrame must run between frames, because a
 * full atlas accepts nothing new until it has been cleared there.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"

namespace sf {

namespace {
// The white coordinate (2, 2) is the middle of this block, so filtered sampling there reads white
// texels alone.
constexpr int kWhiteBlock = 4;

uint32_t NextUiTextureId() {
    static uint32_t next = 1;
    return next++;
}
}  // namespace

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

void GlyphAtlas::EnsureTexture() {
    if (_texture.id != 0) return;
    // The id is set before Clear, which would otherwise call back here without end.
    _texture.id = NextUiTextureId();
    _texture.width = _texture.height = kSize;
    _texture.channels = 1;
    Clear();
}

void GlyphAtlas::HoldRows(int rows) {
    if (rows <= _texture.filledRows) return;
    // Rounds up to whole steps within the texture: 257 rows become 512.
    rows = std::min((rows + kRowStep - 1) / kRowStep * kRowStep, kSize);
    _texture.pixels.resize(static_cast<size_t>(rows) * kSize, 0);
    _texture.filledRows = rows;
}

const UiTexture& GlyphAtlas::texture() {
    EnsureTexture();
    return _texture;
}

void GlyphAtlas::Clear() {
    if (_texture.id == 0) {
        EnsureTexture();
        return;
    }
    // Starting over: back to the first rows, all empty.
    _texture.pixels.assign(static_cast<size_t>(kRowStep) * kSize, 0);
    _texture.filledRows = kRowStep;
    for (int y = 0; y < kWhiteBlock; ++y)
        for (int x = 0; x < kWhiteBlock; ++x) _texture.pixels[static_cast<size_t>(y * kSize + x)] = 255;
    _glyphs.clear();
    // The first shelf begins beside the white block, at x = 5, and is at least 5 rows high, so no
    // glyph overwrites it.
    _shelfX = kWhiteBlock + kPadding;
    _shelfY = 0;
    _shelfHeight = kWhiteBlock + kPadding;
    _full = false;
    ++_texture.version;
}

void GlyphAtlas::BeginFrame() {
    if (_full) Clear();
}

bool GlyphAtlas::Pack(int w, int h, int& x, int& y) {
    w += kPadding;
    h += kPadding;
    if (w > kSize || h > kSize) return false;
    if (_shelfX + w > kSize) {
        // The next shelf starts below the tallest glyph of this one; the room left at the right
        // end stays empty.
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + h > kSize) return false;
    // Growing may move the pixels, so the caller takes their address after packing.
    HoldRows(_shelfY + h);
    x = _shelfX;
    y = _shelfY;
    _shelfX += w;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

const AtlasGlyph* GlyphAtlas::Find(const Font& font, uint32_t codepoint, int px) {
    // Keeps the size within the 16 bits it has in the key: code point in bits 0 to 23, size in 24
    // to 39, font id from 40.
    px = std::clamp(px, 1, 0xFFFF);
    uint64_t key =
        (static_cast<uint64_t>(font.id()) << 40) | (static_cast<uint64_t>(px) << 24) | (codepoint & 0xFFFFFFu);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return &it->second;
    if (_full) return nullptr;
    EnsureTexture();
    GlyphMetrics m = font.Metrics(codepoint, px);
    AtlasGlyph g;
    g.offsetX = static_cast<float>(m.x0);
    g.offsetY = static_cast<float>(m.y0);
    g.advance = m.advance;
    int w = m.x1 - m.x0, h = m.y1 - m.y0;
    // A blank glyph such as a space takes no room but is still stored for its advance.
    if (w > 0 && h > 0) {
        int x = 0, y = 0;
        if (!Pack(w, h, x, y)) {
            Log::Error("interface glyph atlas is full; it starts over next frame");
            _full = true;
            return nullptr;
        }
        font.Rasterize(codepoint, px, &_texture.pixels[static_cast<size_t>(y * kSize + x)], w, h, kSize);
        g.x = x;
        g.y = y;
        g.width = w;
        g.height = h;
        ++_rasterized;
        ++_texture.version;
    }
    // Map entries keep their address as the map grows, so the pointer holds until Clear.
    return &_glyphs.emplace(key, g).first->second;
}

}  // namespace sf
