/*
 * Checks images that are drawn by a function of the caller's choice. SetCustom stores the function
 * in the image, and CollectUi later calls it with a painter, the image's rectangle and its colour.
 * One drawer notes its arguments for direct comparison; the other covers only half, so that
 * coverage shows what was really drawn.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestKit.h"
#include "engine/ui/UiPainter.h"

namespace sf {
namespace {

using uitest::CoverageAt;
using uitest::CoveredArea;
using uitest::UiScene;

struct Call {
    Rect rect;
    Color color;
};
// Global because the drawers are plain functions with no state of their own. The test that uses it
// empties it first, so earlier calls cannot count.
std::vector<Call> g_calls;

/// Fills the whole rectangle and notes what it was asked to draw.
void DrawNoting(UiPainter& p, Rect r, Color c) {
    g_calls.push_back({r, c});
    p.FillRect(r, c);
}

/// Fills only the left half of the rectangle.
void DrawLeftHalf(UiPainter& p, Rect r, Color c) { p.FillRect({r.x, r.y, 0.5f * r.width, r.height}, c); }

TEST(ImageCustomTest, TheDrawerGetsTheImagesScreenRectangleAndColour) {
    g_calls.clear();
    UiScene ui(540, 960);  // half the reference size: rectangles come in screen pixels
    Image* image = ui.Box("Shape", {100, 200}, {300, 120});
    image->SetCustom(&DrawNoting);
    image->SetColor({1, 0.5f, 0.25f, 0.5f});
    EXPECT_EQ(image->shape, ImageShape::Custom);
    UiDrawList list;
    CollectUi(ui.scene, list);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_NEAR(g_calls[0].rect.x, 50, 1e-3f);
    EXPECT_NEAR(g_calls[0].rect.y, 100, 1e-3f);
    EXPECT_NEAR(g_calls[0].rect.width, 150, 1e-3f);
    EXPECT_NEAR(g_calls[0].rect.height, 60, 1e-3f);
    EXPECT_FLOAT_EQ(g_calls[0].color.g, 0.5f);
    EXPECT_FLOAT_EQ(g_calls[0].color.a, 0.5f);
    // The point lies inside the scaled rectangle, which begins at (50, 100), and the colour's
    // alpha gives the coverage.
    EXPECT_NEAR(CoverageAt(list, {60, 110}), 0.5f, 0.01f);

    // Another image draws something else with the same mechanism.
    Image* other = ui.Box("Other", {600, 200}, {200, 200});
    // On screen this image spans x 300 to 400, so its left half ends at 350, between the two
    // points sampled below.
    other->SetCustom(&DrawLeftHalf);
    CollectUi(ui.scene, list);
    EXPECT_FLOAT_EQ(CoverageAt(list, {310, 150}), 1.0f) << "left half of the other image";
    EXPECT_FLOAT_EQ(CoverageAt(list, {390, 150}), 0.0f) << "right half stays empty";
    g_calls.clear();
}

TEST(ImageCustomTest, FillsCutCustomShapesAndNoDrawerDrawsNothing) {
    UiScene ui;
    Image* image = ui.Box("Shape", {100, 100}, {400, 400});
    image->SetCustom(&DrawLeftHalf);
    image->fillMethod = FillMethod::Vertical;
    image->fillOrigin = FillOrigin::Bottom;
    image->SetFillAmount(0.25f);
    UiDrawList list;
    CollectUi(ui.scene, list);
    // The left half is 200 wide and a quarter of the height is 100. The fill begins at the low y
    // side, so y 100 to 200 is kept.
    EXPECT_NEAR(CoveredArea(list), 200 * 100, 1.0f) << "a quarter of the height of the left half";
    EXPECT_FLOAT_EQ(CoverageAt(list, {150, 150}), 1.0f);
    EXPECT_FLOAT_EQ(CoverageAt(list, {150, 300}), 0.0f);

    // The shape stays Custom, so this is the case of a custom image with no function to call.
    image->drawer = nullptr;
    CollectUi(ui.scene, list);
    EXPECT_TRUE(list.indices.empty()) << "a custom image without a drawer draws nothing";
}

}  // namespace
}  // namespace sf
