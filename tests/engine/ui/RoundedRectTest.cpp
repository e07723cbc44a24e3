#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "UiTestKit.h"
#include "engine/ui/UiPainter.h"

namespace sf {
namespace {

using uitest::CoveredArea;

struct RoundedCase {
    const char* name;
    Rect rect;
    float radius;
};

// Pills and circles where the corner arcs meet (no straight side left between them) are
// the shapes progress-bar tracks use; odd offsets catch rounding that pushes the meeting
// points past each other.
const RoundedCase kCases[] = {
    {"plain corners", {40, 60, 300, 120}, 24},
    {"radius half the height", {0, 0, 200, 20}, 10},
    {"radius half the height, odd offset", {13.3f, 71.7f, 240.6f, 27.3f}, 13.65f},
    {"progress track high on the screen", {100.5f, 1700.25f, 600, 36}, 18},
    {"radius half the width", {0, 0, 20, 200}, 10},
    {"radius past half the height clamps to a pill", {5, 5, 300, 24}, 40},
    {"radius past half a square clamps to a circle", {7.1f, 3.3f, 37.9f, 37.9f}, 100},
    {"radius a hair under half the height", {100.5f, 1700.25f, 600, 36}, 17.99999f},
};

float SignedArea(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

void Paint(UiDrawList& list, const RoundedCase& c, float feather) {
    UiPainter painter(list, nullptr, {0, 0});
    painter.feather = feather;
    painter.BeginCommand(false, Mat4{});
    painter.RoundedRect(c.rect, c.radius, Color{1, 1, 1, 1});
    painter.EndCommand();
}

TEST(RoundedRectTest, TrianglesKeepOneWindingAndCoverTheShapeOnce) {
    for (float feather : {0.0f, 1.0f}) {
        for (const RoundedCase& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.name << ", feather " << feather);
            UiDrawList list;
            Paint(list, c, feather);
            ASSERT_FALSE(list.indices.empty());

            // A flipped triangle overlaps its neighbours: translucent shapes show it as dark
            // seams, so every triangle must turn counter-clockwise (y up).
            float worst = 0;
            for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
                worst = std::min(worst, SignedArea(list.vertices[list.indices[i]], list.vertices[list.indices[i + 1]],
                                                   list.vertices[list.indices[i + 2]]));
            }
            EXPECT_GE(worst, -1e-3f);

            // Coverage (alpha-weighted, so the fade counts half) matches the analytic shape.
            // Corners are chords of their arcs and lose a little, at most about 5% of the
            // corner circle at the coarsest tessellation.
            float r = std::min(c.radius, 0.5f * std::min(c.rect.width, c.rect.height));
            float expected = c.rect.width * c.rect.height - (4.0f - kPi) * r * r;
            float chordLoss = 0.05f * kPi * r * r;
            float covered = CoveredArea(list);
            EXPECT_LE(covered, expected + 0.5f);
            EXPECT_GE(covered, expected - chordLoss - 0.5f);

            // Clamped radii stay inside the rectangle. The fade reaches half a feather out,
            // a little more at the mitred joints of the chords (at most 30 degrees apart).
            float slack = 0.5f * feather / std::cos(kPi / 12) + 1e-3f;
            for (const UiVertex& v : list.vertices) {
                EXPECT_GE(v.x, c.rect.x - slack);
                EXPECT_LE(v.x, c.rect.x + c.rect.width + slack);
                EXPECT_GE(v.y, c.rect.y - slack);
                EXPECT_LE(v.y, c.rect.y + c.rect.height + slack);
            }
        }
    }
}

}  // namespace
}  // namespace sf
