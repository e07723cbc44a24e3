// A text label: a UTF-8 string drawn with the interface font, in one colour, aligned inside
// its rectangle, on several lines at "\n" and, with wrapping, at the rectangle's width
// (between words, or between any two CJK characters). Glyphs come from the shared atlas
// at the pixel size the text is drawn at, so text stays sharp at any window size. An outline
// (the glyphs drawn around in a second colour underneath) keeps text over the world
// readable on any background.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace sf {

class Font;

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    /// Em size, reference units.
    float fontSize = 48;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Break lines that are wider than the rectangle.
    bool wrap = false;
    /// Multiple of the font's line height.
    float lineSpacing = 1;
    /// nullptr: the default font.
    Font* font = nullptr;
    /// Width of the outline around each glyph, reference units; 0 for none.
    float outlineWidth = 0;
    /// The outline's colour (its alpha is multiplied by the text's).
    Color outlineColor{0, 0, 0, 1};

    const std::string& text() const { return _text; }
    void SetText(std::string_view text);

    /// Size of the text on one line per "\n", in reference units.
    Vec2 preferredSize() const;

    void Populate(UiPainter& painter, const UiPaintContext& context) override;

private:
    struct LineSpan {
        int begin = 0, end = 0;  ///< code point range
        float width = 0;
    };
    Font* ResolvedFont() const;
    /// Splits the code points into lines no wider than `maxWidth` raster pixels at size `px`.
    void BreakLines(const Font& f, float px, float maxWidth);
    struct Layout {
        Font* font;
        int px;
        float k, lineHeight, baseline;
        bool snap;
    };
    /// Emits every glyph once, moved by `offset` output units, in `color`.
    void EmitGlyphs(UiPainter& painter, const Layout& layout, Rect r, Vec2 offset, Color color) const;

    std::string _text;
    std::vector<uint32_t> _codepoints;
    std::vector<LineSpan> _lines;
};

}  // namespace sf
