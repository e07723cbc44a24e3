// Text with an outline: the glyphs drawn around in the outline colour underneath, so the
// text reads on any background; without one, each glyph is drawn once.
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestKit.h"
#include "engine/ui/Text.h"

namespace sf {
namespace {

using uitest::UiScene;

Text* MakeLabel(UiScene& ui, const char* s) {
    GameObject* g = ui.scene.CreateObject("Label", ui.canvasObject);
    auto* t = g->AddComponent<Text>();
    RectTransform& rt = RectTransform::Of(*g);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({900, 200});
    rt.SetAnchoredPosition({100, 100});
    t->fontSize = 80;
    t->SetText(s);
    t->SetColor(Color::White());
    return t;
}

struct Spread {
    float x0 = 1e9f, x1 = -1e9f;
    int quads = 0;
    int outlineQuads = 0;
};
Spread SpreadOf(const UiDrawList& list, uint32_t outlineRgba) {
    Spread s;
    for (size_t q = 0; q < list.indices.size(); q += 6) {
        ++s.quads;
        const UiVertex& v = list.vertices[list.indices[q]];
        if (v.rgba == outlineRgba) ++s.outlineQuads;
    }
    for (const UiVertex& v : list.vertices) {
        s.x0 = std::min(s.x0, v.x);
        s.x1 = std::max(s.x1, v.x);
    }
    return s;
}

TEST(TextOutlineTest, AnOutlineDrawsEachGlyphAroundFirstThenTheFillOnTop) {
    struct Case {
        float width;
        int copies;  ///< outline copies of each glyph
    };
    // Thin outlines go round once in 8 directions; wide ones twice in 16, so no gaps open.
    for (Case c : {Case{0, 0}, Case{2, 8}, Case{6, 32}}) {
        SCOPED_TRACE(c.width);
        UiScene ui;
        Text* t = MakeLabel(ui, "TAP");
        t->outlineWidth = c.width;
        t->outlineColor = Color{0, 0, 0, 1};
        UiDrawList list;
        CollectUi(ui.scene, list);
        const Spread s = SpreadOf(list, 0xff000000u);
        EXPECT_EQ(s.quads, 3 * (1 + c.copies));
        EXPECT_EQ(s.outlineQuads, 3 * c.copies);
        // The fill comes last, so it lies on top of its outline.
        ASSERT_GE(list.indices.size(), 6u);
        EXPECT_EQ(list.vertices[list.indices[list.indices.size() - 6]].rgba, 0xffffffffu);
    }
}

TEST(TextOutlineTest, TheOutlineReachesItsWidthBeyondTheGlyphsAndFadesWithTheText) {
    UiScene ui;
    Text* t = MakeLabel(ui, "TAP");
    UiDrawList plain;
    CollectUi(ui.scene, plain);
    const Spread bare = SpreadOf(plain, 0);
    t->outlineWidth = 6;
    t->outlineColor = Color{0, 0, 0, 1};
    UiDrawList outlined;
    CollectUi(ui.scene, outlined);
    const Spread wide = SpreadOf(outlined, 0xff000000u);
    // The test canvas draws at reference size: 6 units are 6 pixels on either side (snapped).
    EXPECT_NEAR(bare.x0 - wide.x0, 6, 1);
    EXPECT_NEAR(wide.x1 - bare.x1, 6, 1);

    t->SetColor(Color{1, 1, 1, 0});
    UiDrawList hidden;
    CollectUi(ui.scene, hidden);
    EXPECT_TRUE(hidden.indices.empty()) << "an invisible text draws no outline either";
}

}  // namespace
}  // namespace sf
