// One 1-channel texture shared by all interface text: glyphs are rasterised into it the
// first time a (font, code point, pixel size) is drawn, and never again. A small white
// block in the corner lets solid shapes draw from the same texture. When the atlas is full,
// new glyphs are skipped for that frame (one error) and the atlas starts over next frame.
// Shelves fill it from the top, so only the rows reached so far are held (and uploaded): a
// few hundred rows for a level's interface, not the whole 4 MB.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

namespace sf {

class Font;

struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;  ///< atlas pixels; width 0 for blank glyphs
    float offsetX = 0, offsetY = 0;           ///< bitmap corner from the pen, pixels, y down
    float advance = 0;                        ///< pixels
};

class GlyphAtlas {
public:
    static constexpr int kSize = 2048;    ///< pixels per side
    static constexpr int kPadding = 1;    ///< empty pixels around each glyph
    static constexpr int kRowStep = 256;  ///< rows added at a time as the shelves move down

    static GlyphAtlas& Shared();

    const UiTexture& texture();
    /// Texture coordinate of a white texel.
    Vec2 whiteUv() const { return {2.0f / kSize, 2.0f / kSize}; }
    /// The glyph, rasterised on first use; nullptr when the atlas has no room left.
    const AtlasGlyph* Find(const Font& font, uint32_t codepoint, int px);
    /// Starts the atlas over if it ran full during the last frame.
    void BeginFrame();
    void Clear();

    int glyphCount() const { return static_cast<int>(_glyphs.size()); }
    /// Glyphs rasterised since the process started (a glyph drawn again adds nothing).
    int rasterizedCount() const { return _rasterized; }

private:
    void EnsureTexture();
    bool Pack(int w, int h, int& x, int& y);
    /// Holds at least `rows` rows (zeroed when new).
    void HoldRows(int rows);

    UiTexture _texture;
    std::unordered_map<uint64_t, AtlasGlyph> _glyphs;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    int _rasterized = 0;
    bool _full = false;
};

}  // namespace sf
