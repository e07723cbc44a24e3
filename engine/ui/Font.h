// A TrueType font (stb_truetype), measured and rasterised at whole pixel sizes. The default
// font is the first that loads from a fallback list, WenQuanYi Micro Hei first (it covers
// Latin, Cyrillic and CJK); if none loads, one clear error names every path tried and text
// draws nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sf {

/// Bitmap box and advance of one glyph at a pixel size; y grows downwards from the baseline.
struct GlyphMetrics {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float advance = 0;  ///< pixels
};

struct FontFile {
    std::string path;
    int faceIndex = 0;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Loads a face of a .ttf / .ttc file; nullptr with `error` set if it cannot.
    static std::unique_ptr<Font> Load(const std::string& path, int faceIndex, std::string& error);
    /// The shared default font, loaded on first use; nullptr if no candidate loads.
    static Font* Default();
    /// Where the default font is looked for, in order: $STACKFORT_FONT when set, then the font
    /// the program ships with (SetShippedFont), then the system's fonts.
    static std::vector<FontFile> DefaultCandidates();
    /// The font installed with the program; an empty path for none. Set before the first Default().
    static void SetShippedFont(FontFile file);

    uint32_t id() const { return _id; }
    const std::string& path() const { return _path; }
    bool HasGlyph(uint32_t codepoint) const;

    /// Sizes are the em size in pixels.
    float Ascent(float px) const;
    float Descent(float px) const;  ///< negative: below the baseline
    float LineGap(float px) const;
    float Advance(uint32_t codepoint, float px) const;
    float Kerning(uint32_t left, uint32_t right, float px) const;
    GlyphMetrics Metrics(uint32_t codepoint, int px) const;
    /// Renders the glyph's coverage into `dst` (rows of `stride` bytes), `width` x `height`
    /// as given by Metrics.
    void Rasterize(uint32_t codepoint, int px, uint8_t* dst, int width, int height, int stride) const;

private:
    struct Impl;
    Font();
    float Scale(float px) const;

    std::unique_ptr<Impl> _impl;
    std::string _path;
    uint32_t _id = 0;
};

}  // namespace sf
