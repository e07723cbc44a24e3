/*
 * Follows text from UTF-8 bytes to triangles: decoding gives code points, the font and the shared
 * atlas supply glyphs, and CollectUi emits a quad for each visible character. Layout is judged
 * from vertex positions, by overall bounds or by counting the glyphs on each line. The atlas is
 * shared between tests, so its counters are compared before and after a step and not with fixed
 * numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestKit.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace sf {
namespace {

using uitest::UiScene;

// With anchors and pivot at zero, `min` is the lower-left corner in reference units, as in
// UiScene::Box. Alignment and wrapping keep their defaults until the caller sets them.
Text* MakeText(UiScene& ui, const std::string& s, Vec2 min, Vec2 size, float fontSize = 60) {
    GameObject* g = ui.scene.CreateObject("Label", ui.canvasObject);
    auto* t = g->AddComponent<Text>();
    RectTransform& rt = RectTransform::Of(*g);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(min);
    t->fontSize = fontSize;
    t->SetText(s);
    return t;
}

// Starts inside out so that the first vertex replaces all four limits. An empty list leaves it
// that way, with a negative width.
struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Bounds BoundsOf(const UiDrawList& list) {
    Bounds b;
    for (const UiVertex& v : list.vertices) {
        b.x0 = std::min(b.x0, v.x);
        b.y0 = std::min(b.y0, v.y);
        b.x1 = std::max(b.x1, v.x);
        b.y1 = std::max(b.y1, v.y);
    }
    return b;
}

TEST(TextTest, TheInstalledFontCoversLatinCyrillicAndCjk) {
    Font* font = Font::Default();
    ASSERT_NE(font, nullptr) << "fonts-wqy-microhei is a build dependency";
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    const UiTexture& tex = atlas.texture();
    std::vector<uint32_t> cps;
    for (const char* word : {"LEVEL", "Уровень", "关卡"}) {
        Utf8::Decode(word, cps);
        for (uint32_t cp : cps) {
            EXPECT_TRUE(font->HasGlyph(cp)) << word << " U+" << std::hex << cp;
            const AtlasGlyph* g = atlas.Find(*font, cp, 48);
            ASSERT_NE(g, nullptr);
            ASSERT_GT(g->width * g->height, 0) << word;
            // Sums the glyph's rectangle in the row-by-row atlas. The total must exceed ten pixels
            // at 255, or 2550, so a blank slot does not pass for a glyph.
            long coverage = 0;
            for (int y = g->y; y < g->y + g->height; ++y)
                for (int x = g->x; x < g->x + g->width; ++x)
                    coverage += tex.pixels[static_cast<size_t>(y * tex.width + x)];
            EXPECT_GT(coverage, 255 * 10) << word << " U+" << std::hex << cp << " has ink";
        }
    }
}

TEST(TextTest, GlyphsAreRasterisedOnceAndEachVisibleCharacterIsAQuad) {
    UiScene ui;
    // The words give 5 + 2 + 7 + 2 = 16 quads; the three spaces give none.
    MakeText(ui, "LEVEL 12 Уровень 关卡", {100, 100}, {900, 200});
    UiDrawList list;
    CollectUi(ui.scene, list);
    // Read after the first collect, which may add glyphs to the atlas. The second collect draws
    // the same text and must leave both numbers alone.
    int rasterized = GlyphAtlas::Shared().rasterizedCount();
    uint32_t version = GlyphAtlas::Shared().texture().version;
    // 16 visible characters, two triangles each.
    EXPECT_EQ(list.indices.size(), 16u * 6);
    CollectUi(ui.scene, list);
    EXPECT_EQ(GlyphAtlas::Shared().rasterizedCount(), rasterized) << "a glyph is rendered once";
    EXPECT_EQ(GlyphAtlas::Shared().texture().version, version) << "the renderer need not upload again";
    // Still one command after two collects: the list is refilled, not appended to, and all the
    // glyphs share one texture.
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, &GlyphAtlas::Shared().texture());
}

TEST(TextTest, TextScalesWithTheWindowAndStaysInsideItsAlignment) {
    float heights[2];
    int i = 0;
    for (Vec2 screen : {Vec2{1080, 1920}, Vec2{540, 960}}) {
        UiScene ui(static_cast<int>(screen.x), static_cast<int>(screen.y));
        float s = screen.x / 1080;
        // The box spans x 100..900 and y 100..400 in reference units. In the half-size window `s`
        // is 0.5, so its edges fall at 50..450 and 50..200 pixels.
        Text* t = MakeText(ui, "LEVEL", {100, 100}, {800, 300}, 80);
        t->alignment = TextAnchor::UpperLeft;
        UiDrawList list;
        CollectUi(ui.scene, list);
        Bounds b = BoundsOf(list);
        heights[i++] = b.y1 - b.y0;
        EXPECT_NEAR(b.x0, 100 * s, 8 * s) << "starts at the left edge";
        EXPECT_LE(b.y1, 400 * s + 1) << "stays below the top edge";
        EXPECT_GT(b.y1, 400 * s - 30 * s) << "hangs from the top edge";

        t->alignment = TextAnchor::LowerRight;
        // Alignment shows only in newly collected vertices. The height was stored before this,
        // from the upper-left layout.
        CollectUi(ui.scene, list);
        b = BoundsOf(list);
        EXPECT_NEAR(b.x1, 900 * s, 8 * s) << "ends at the right edge";
        EXPECT_GE(b.y0, 100 * s - 1) << "stays above the bottom edge";
    }
    EXPECT_NEAR(heights[1], heights[0] * 0.5f, 2) << "rasterised at the drawn size";
}

TEST(TextTest, WrappingBreaksAtSpacesAndBetweenCjkCharacters) {
    // Glyphs per line, top line first; lines are told apart by the bottoms of their glyph
    // quads (a line is ~70 pixels high, glyphs of one line differ by a few).
    auto glyphsPerLine = [](const UiDrawList& list) {
        std::vector<float> bottoms;
        // Six indices make one quad, and the first of them is taken as its bottom edge.
        for (size_t q = 0; q < list.indices.size(); q += 6) bottoms.push_back(list.vertices[list.indices[q]].y);
        // Sorting through reverse iterators gives descending order, which puts the top line first
        // because y points up.
        std::sort(bottoms.rbegin(), bottoms.rend());
        std::vector<int> lines;
        for (size_t i = 0; i < bottoms.size(); ++i) {
            // Bottoms of 500, 498, 430 and 429 give {2, 2}: only the drop of 68 passes the
            // threshold. The test for i == 0 also ensures that `lines` has an entry to count into.
            if (i == 0 || bottoms[i - 1] - bottoms[i] > 30) lines.push_back(0);
            ++lines.back();
        }
        return lines;
    };
    UiScene ui;
    Text* t = MakeText(ui, "TAP TO PLAY", {100, 100}, {260, 600}, 60);
    t->wrap = true;
    UiDrawList list;
    CollectUi(ui.scene, list);
    Bounds b = BoundsOf(list);
    EXPECT_LE(b.x1 - b.x0, 260.5f);
    EXPECT_EQ(glyphsPerLine(list), (std::vector<int>{5, 4})) << "TAP TO / PLAY: broken between words";

    // Four characters take about 240 units and a fifth would need 300, so eight of them split
    // evenly.
    t->SetText("关卡关卡关卡关卡");
    CollectUi(ui.scene, list);
    b = BoundsOf(list);
    EXPECT_LE(b.x1 - b.x0, 260.5f) << "CJK breaks without spaces";
    EXPECT_EQ(glyphsPerLine(list), (std::vector<int>{4, 4})) << "four 60-unit characters fit in 260";

    t->wrap = false;
    CollectUi(ui.scene, list);
    b = BoundsOf(list);
    EXPECT_GT(b.x1 - b.x0, 260) << "without wrapping the line runs on";
}

TEST(TextTest, MalformedUtf8BecomesReplacementCharacters) {
    std::vector<uint32_t> cps;
    // C3 opens a two-byte sequence that FF cannot continue, and FF is never valid in UTF-8, so
    // each becomes its own replacement. Decoding then recovers: D0 AF carries 0x10 and 0x2F, which
    // combine to 0x42F.
    Utf8::Decode(std::string("A\xC3") + "\xFF" + "\xD0\xAF", cps);
    ASSERT_EQ(cps.size(), 4u);
    EXPECT_EQ(cps[0], 'A');
    EXPECT_EQ(cps[1], Utf8::kReplacement);
    EXPECT_EQ(cps[2], Utf8::kReplacement);
    EXPECT_EQ(cps[3], 0x42Fu);  // Я
}

}  // namespace
}  // namespace sf
