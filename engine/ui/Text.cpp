/*
 * Turns a UTF-8 string into glyph quads. SetText decodes it to code points; on each draw Populate
 * picks a raster size, has BreakLines fill _lines, works out the first baseline from the
 * alignment, and calls EmitGlyphs once for each outline copy and last for the text itself.
 * BreakLines measures in raster pixels while painting is in output units, and the factor k
 * converts between them. EmitGlyphs reads the _lines left by BreakLines, so it must run after it.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/Utf8.h"

namespace sf {

namespace {

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

/// Scripts written without spaces: a line may break between any two of their characters.
bool BreaksAnywhere(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

}  // namespace

void Text::SetText(std::string_view text) {
    if (text == _text) return;
    _text.assign(text);
    Utf8::Decode(_text, _codepoints);
}

Font* Text::ResolvedFont() const { return font ? font : Font::Default(); }

// Greedy breaking: characters are added until one does not fit, then the line ends at the last
// break opportunity and scanning restarts from the next line's first character.
void Text::BreakLines(const Font& f, float px, float maxWidth) {
    _lines.clear();
    const int n = static_cast<int>(_codepoints.size());
    int begin = 0;
    float width = 0;
    int lastBreak = -1;  // code point index where the line may end (exclusive)
    float widthAtBreak = 0;
    int i = 0;
    while (i < n) {
        uint32_t cp = _codepoints[static_cast<size_t>(i)];
        if (cp == '\n') {
            _lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0;
            lastBreak = -1;
            ++i;
            continue;
        }
        float advance = f.Advance(cp, px);
        if (i > begin) advance += f.Kerning(_codepoints[static_cast<size_t>(i - 1)], cp, px);
        if (IsSpace(cp)) {
            // The width is stored before the space is added, so a line ending here does not count
            // it.
            lastBreak = i;
            widthAtBreak = width;
        } else if (BreaksAnywhere(cp) && i > begin) {
            lastBreak = i;
            widthAtBreak = width;
        }
        // Spaces never force a break, and i > begin keeps at least one character on each wrapped
        // line, so the loop advances even when maxWidth is narrower than a glyph.
        if (!IsSpace(cp) && width + advance > maxWidth && i > begin) {
            // With advances of 10, no kerning and maxWidth 45, "ab cd" overflows at d (40 + 10).
            // The line becomes [0, 2) with width 20, and scanning resumes at c. Without a break
            // opportunity the word is cut before the character that overflows.
            int end = lastBreak > begin ? lastBreak : i;
            float w = lastBreak > begin ? widthAtBreak : width;
            _lines.push_back({begin, end, w});
            begin = end;
            while (begin < n && IsSpace(_codepoints[static_cast<size_t>(begin)])) ++begin;
            width = 0;
            lastBreak = -1;
            i = begin;
            continue;
        }
        width += advance;
        ++i;
    }
    // Pushed even when empty, so a text ending in "\n" keeps its blank last line and _lines has at
    // least one entry, which Populate's size() - 1 relies on.
    _lines.push_back({begin, n, width});
    // Trailing spaces take no room at the end of a line.
    for (LineSpan& l : _lines)
        while (l.end > l.begin && IsSpace(_codepoints[static_cast<size_t>(l.end - 1)])) {
            l.width -= f.Advance(_codepoints[static_cast<size_t>(l.end - 1)], px);
            --l.end;
        }
}

// Measures at fontSize and ignores wrap, so the result does not depend on the rectangle or on an
// earlier draw.
Vec2 Text::preferredSize() const {
    const Font* f = ResolvedFont();
    if (!f || _codepoints.empty()) return {};
    float widest = 0, width = 0;
    int lines = 1;
    for (size_t i = 0; i < _codepoints.size(); ++i) {
        uint32_t cp = _codepoints[i];
        if (cp == '\n') {
            widest = std::max(widest, width);
            width = 0;
            ++lines;
            continue;
        }
        width += f->Advance(cp, fontSize);
        if (i > 0 && _codepoints[i - 1] != '\n') width += f->Kerning(_codepoints[i - 1], cp, fontSize);
    }
    widest = std::max(widest, width);
    float lineHeight = (f->Ascent(fontSize) - f->Descent(fontSize) + f->LineGap(fontSize)) * lineSpacing;
    // The first line counts without its gap and each further line adds a full line height: ascent
    // 40, descent -10 and gap 5 at spacing 1 give 50 for one line and 105 for two.
    return {widest, f->Ascent(fontSize) - f->Descent(fontSize) + lineHeight * static_cast<float>(lines - 1)};
}

void Text::Populate(UiPainter& painter, const UiPaintContext& ctx) {
    if (_codepoints.empty()) return;
    Font* f = ResolvedFont();
    if (!f) return;
    Color c = _color;
    c.a *= ctx.alpha;
    if (c.a <= 0) return;

    // Rasterise at the size the text is drawn at; k maps raster pixels to output units.
    float size = fontSize * std::fabs(ctx.scale.y);
    if (size <= 0) return;
    // Glyphs are rasterised at whole sizes up to 512 and k makes up the difference: size 600 gives
    // px 512 and k of about 1.17.
    int px = std::clamp(static_cast<int>(std::lround(size)), 1, 512);
    float k = size / static_cast<float>(px);
    float fpx = static_cast<float>(px);
    float ascent = f->Ascent(fpx) * k, descent = f->Descent(fpx) * k;
    float lineHeight = (f->Ascent(fpx) - f->Descent(fpx) + f->LineGap(fpx)) * k * lineSpacing;

    Rect r = ctx.rect;
    // The width is divided by k because lines are measured in raster pixels; an infinite width
    // leaves only the breaks at "\n".
    BreakLines(*f, fpx, wrap ? r.width / k : std::numeric_limits<float>::infinity());

    // TextAnchor lists three columns per row, so its order matters: MiddleRight is 5, which gives
    // row 1 here and column 2 in EmitGlyphs.
    const int row = static_cast<int>(alignment) / 3;
    float block = (ascent - descent) + lineHeight * static_cast<float>(_lines.size() - 1);
    // With y up, top is the upper edge of the text block. A block of 60 centred in a rectangle
    // from 0 to 100 starts at 80 and ends at 20.
    float top = row == 0 ? r.y + r.height : row == 1 ? r.y + 0.5f * (r.height + block) : r.y + block;
    const Layout layout{f, px, k, lineHeight, top - ascent, !ctx.worldSpace};

    const float outline = outlineWidth * std::fabs(ctx.scale.y);
    if (outline > 0 && outlineColor.a > 0) {
        Color o = outlineColor;
        o.a *= c.a;
        // Copies around a ring (two rings when wide, so no gaps open between the copies).
        const int directions = outline <= 2.0f ? 8 : 16;
        // An outline of 4 draws 16 copies at radius 4 and 16 at radius 2; an outline of 2 draws
        // only 8.
        for (float radius : {outline, outline * 0.5f}) {
            if (radius < outline && outline <= 2.0f) break;
            for (int i = 0; i < directions; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(directions);
                EmitGlyphs(painter, layout, r, {std::cos(a) * radius, std::sin(a) * radius}, o);
            }
        }
    }
    // Drawn last so that the text covers the inner part of its outline.
    EmitGlyphs(painter, layout, r, {0, 0}, c);
}

void Text::EmitGlyphs(UiPainter& painter, const Layout& layout, Rect r, Vec2 offset, Color c) const {
    Font* f = layout.font;
    const int px = layout.px;
    const float k = layout.k, fpx = static_cast<float>(px), lineHeight = layout.lineHeight;
    const bool snap = layout.snap;
    const int column = static_cast<int>(alignment) % 3;
    float baseline = layout.baseline;
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    const float inv = 1.0f / static_cast<float>(GlyphAtlas::kSize);

    for (const LineSpan& line : _lines) {
        float w = line.width * k;
        float x = column == 0 ? r.x : column == 1 ? r.x + 0.5f * (r.width - w) : r.x + r.width - w;
        float y = baseline;
        // Whole-pixel positions apply only on screen canvases; on a world canvas a unit is not a
        // pixel.
        if (snap) {
            x = std::round(x);
            y = std::round(y);
        }
        x += offset.x;
        y += offset.y;
        float pen = x;
        for (int i = line.begin; i < line.end; ++i) {
            uint32_t cp = _codepoints[static_cast<size_t>(i)];
            if (i > line.begin) pen += f->Kerning(_codepoints[static_cast<size_t>(i - 1)], cp, fpx) * k;
            const AtlasGlyph* g = atlas.Find(*f, cp, px);
            // A glyph the atlas cannot supply still moves the pen, so the rest of the line keeps
            // its place.
            if (!g) {
                pen += f->Advance(cp, fpx) * k;
                continue;
            }
            if (g->width > 0) {
                float gx = pen + g->offsetX * k;
                if (snap) gx = std::round(gx);
                // offsetY is counted downwards from the baseline: at k = 1, an offsetY of -20 with
                // height 25 spans from 20 above the baseline to 5 below it.
                float gTop = y - g->offsetY * k;
                Rect q{gx, gTop - static_cast<float>(g->height) * k, static_cast<float>(g->width) * k,
                       static_cast<float>(g->height) * k};
                painter.TexturedQuad(q, static_cast<float>(g->x) * inv, static_cast<float>(g->y) * inv,
                                     static_cast<float>(g->x + g->width) * inv,
                                     static_cast<float>(g->y + g->height) * inv, c);
            }
            pen += g->advance * k;
        }
        baseline -= lineHeight;
    }
}

}  // namespace sf
