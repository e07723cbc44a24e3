/*
 * Paints the pause card as a single painter command: a dimming rectangle over the whole surface, a
 * rounded card in the middle, then the text. Sizes are in units scaled from the surface, and y
 * runs up from the bottom edge. Text goes glyph by glyph through the shared atlas, whose texture
 * the painter is given, so shapes and letters share the one command.
 */
#include "engine/platform/PauseCard.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/Utf8.h"

namespace sf {

namespace {

// Kerning belongs to a pair, so the first code point adds none; PaintLine kerns the same way,
// which keeps the line centred.
float LineWidth(const Font& font, const std::vector<uint32_t>& cps, float px) {
    float w = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (i > 0) w += font.Kerning(cps[i - 1], cps[i], px);
        w += font.Advance(cps[i], px);
    }
    return w;
}

/// One line centred on `centreX` with its baseline at `baseline` (pixels, y up).
void PaintLine(UiPainter& painter, const Font& font, std::string_view text, int px, float centreX, float baseline,
               Color color) {
    std::vector<uint32_t> cps;
    Utf8::Decode(text, cps);
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    const float fpx = static_cast<float>(px);
    const float inv = 1.0f / static_cast<float>(GlyphAtlas::kSize);
    float pen = std::round(centreX - 0.5f * LineWidth(font, cps, fpx));
    const float y = std::round(baseline);
    for (size_t i = 0; i < cps.size(); ++i) {
        if (i > 0) pen += font.Kerning(cps[i - 1], cps[i], fpx);
        const AtlasGlyph* g = atlas.Find(font, cps[i], px);
        // A code point the atlas cannot supply still moves the pen, so the rest of the line keeps
        // its place.
        if (!g) {
            pen += font.Advance(cps[i], fpx);
            continue;
        }
        if (g->width > 0) {
            const float gx = std::round(pen + g->offsetX);
            const float top = y - g->offsetY;
            painter.TexturedQuad(
                {gx, top - static_cast<float>(g->height), static_cast<float>(g->width), static_cast<float>(g->height)},
                static_cast<float>(g->x) * inv, static_cast<float>(g->y) * inv,
                static_cast<float>(g->x + g->width) * inv, static_cast<float>(g->y + g->height) * inv, color);
        }
        pen += g->advance;
    }
}

}  // namespace

void PauseCard::Paint(UiDrawList& out, int width, int height) {
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    UiPainter painter(out, &atlas.texture(), atlas.whiteUv());
    painter.BeginCommand(false, Mat4::Identity());
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    painter.FillRect({0, 0, w, h}, Color{0.02f, 0.03f, 0.06f, 0.55f});

    // Sized by the shorter side, so a landscape window gets the same card as a portrait one.
    const float unit = std::min(w, h * 0.5625f) / 1080.0f;
    // At 1080 x 1920 the unit is 1: the card starts at (110, 750), the title's baseline is 980 and
    // the hints' are 890 and 820.
    const Rect card{0.5f * w - 430 * unit, 0.5f * h - 210 * unit, 860 * unit, 420 * unit};
    painter.RoundedRect(card, 48 * unit, Color::Hex(0x1e293b, 0.94f));
    if (Font* font = Font::Default()) {
        // At least 1 pixel, since a tiny window would round the size down to 0.
        const int titlePx = std::max(1, static_cast<int>(std::lround(150 * unit)));
        const int hintPx = std::max(1, static_cast<int>(std::lround(52 * unit)));
        PaintLine(painter, *font, kTitle, titlePx, 0.5f * w, card.y + card.height - 190 * unit, Color::White());
        float baseline = card.y + 140 * unit;
        for (std::string_view hint : kHints) {
            PaintLine(painter, *font, hint, hintPx, 0.5f * w, baseline, Color::Hex(0xcbd5e1));
            baseline -= 70 * unit;
        }
    }
    painter.EndCommand();
}

}  // namespace sf
