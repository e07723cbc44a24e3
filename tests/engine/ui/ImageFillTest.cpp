/*
 * Draws partly filled images through CollectUi and measures the triangles that come out, so the
 * tests judge what is painted and not how the mesh is cut. CoveredArea checks the amount, while
 * CoverageAt samples points to check which side or wedge was kept. The fill properties must be set
 * before the list is collected, since the list shows the image as it was at that moment.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestKit.h"

namespace sf {
namespace {

using uitest::CoverageAt;
using uitest::CoveredArea;
using uitest::UiScene;

// A 400 x 400 image with its lower-left corner at (100, 100) on a 1080 x 1920 screen.
struct FillFixture {
    // Must stay above `image`: members are initialised in the order they are declared, and `image`
    // is made by calling `ui.Box`.
    UiScene ui;
    Image* image = ui.Box("Fill", {100, 100}, {400, 400});
    UiDrawList list;
    void Draw() { CollectUi(ui.scene, list); }
};

// The two points lie on opposite sides of the cut. Left at 0.25 keeps x 100..200, so x 150 is
// covered and x 250 is not.
struct LinearCase {
    FillMethod method;
    FillOrigin origin;
    float amount;
    Vec2 inside, outside;
};

TEST(ImageFillTest, HorizontalAndVerticalFillsClipTheQuadFromTheirOrigin) {
    const LinearCase cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.25f, {150, 300}, {250, 300}},
        {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {450, 300}, {350, 300}},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.5f, {300, 150}, {300, 350}},
        {FillMethod::Vertical, FillOrigin::Top, 0.5f, {300, 450}, {300, 250}},
    };
    for (const LinearCase& c : cases) {
        FillFixture f;
        f.image->fillMethod = c.method;
        f.image->fillOrigin = c.origin;
        f.image->SetFillAmount(c.amount);
        f.Draw();
        SCOPED_TRACE(static_cast<int>(c.origin));
        EXPECT_NEAR(CoveredArea(f.list), 400 * 400 * c.amount, 1.0f);
        EXPECT_FLOAT_EQ(CoverageAt(f.list, c.inside), 1.0f);
        EXPECT_FLOAT_EQ(CoverageAt(f.list, c.outside), 0.0f);
    }
}

TEST(ImageFillTest, EmptyAndFullAmountsAndClampedValues) {
    FillFixture f;
    f.image->fillMethod = FillMethod::Horizontal;
    f.image->SetFillAmount(0);
    f.Draw();
    EXPECT_TRUE(f.list.indices.empty()) << "nothing is drawn at 0";
    // The setter clamps: 1.7 reads back as 1 and draws the plain 160000 square pixels, nothing
    // past the rectangle.
    f.image->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(f.image->fillAmount(), 1.0f);
    f.Draw();
    EXPECT_NEAR(CoveredArea(f.list), 400 * 400, 1.0f);
}

struct RadialCase {
    FillOrigin origin;
    bool clockwise;
    float amount;
};

// Angle of `d` swept from the origin direction in the fill's direction, 0..360.
float SweepAngle(Vec2 d, FillOrigin origin, bool clockwise) {
    // Start angles use the convention of atan2: counter-clockwise from the right, with y up.
    float start = origin == FillOrigin::Right  ? 0
                  : origin == FillOrigin::Top  ? 90
                  : origin == FillOrigin::Left ? 180
                                               : 270;
    float a = std::atan2(d.y, d.x) * kRad2Deg;
    // For Top clockwise, a point to the right has a = 0 and a sweep of 90. Counter-clockwise it
    // gives -90, which wraps to 270 below, because fmod keeps the sign.
    float s = clockwise ? start - a : a - start;
    s = std::fmod(s, 360.0f);
    return s < 0 ? s + 360 : s;
}

TEST(ImageFillTest, RadialFillCoversTheRightAngleFromItsOriginInItsDirection) {
    const RadialCase cases[] = {
        {FillOrigin::Top, true, 0.25f},   {FillOrigin::Top, false, 0.25f},  {FillOrigin::Bottom, true, 0.6f},
        {FillOrigin::Right, false, 0.9f}, {FillOrigin::Left, true, 0.125f}, {FillOrigin::Top, true, 0.75f},
    };
    for (const RadialCase& c : cases) {
        FillFixture f;
        f.image->fillMethod = FillMethod::Radial360;
        f.image->fillOrigin = c.origin;
        f.image->fillClockwise = c.clockwise;
        f.image->SetFillAmount(c.amount);
        f.Draw();
        SCOPED_TRACE(testing::Message() << "origin " << static_cast<int>(c.origin) << " cw " << c.clockwise
                                        << " amount " << c.amount);
        const Vec2 centre{300, 300};
        const float limit = c.amount * 360;
        for (int deg = 0; deg < 360; deg += 5) {
            Vec2 d{std::cos(static_cast<float>(deg) * kDeg2Rad), std::sin(static_cast<float>(deg) * kDeg2Rad)};
            float sweep = SweepAngle(d, c.origin, c.clockwise);
            // Rounding could put a sample on either side of an edge, so 3 degrees around both
            // edges are skipped. Left clockwise at 0.125 has its limit at 45, which drops the
            // sample at 135 degrees.
            if (std::fabs(sweep - limit) < 3 || sweep < 3 || sweep > 357) continue;  // on an edge of the wedge
            float expected = sweep < limit ? 1.0f : 0.0f;
            // A distance of 120 stays within the half width of 200, so a miss comes from the wedge
            // and not from the image's border.
            EXPECT_FLOAT_EQ(CoverageAt(f.list, centre + d * 120), expected) << "at " << deg << " degrees";
        }
    }
}

// Quarter turns from Top split a rectangle into equal quadrants: 400 x 200 gives 200 x 100, a
// quarter of its area. Other amounts lack this property when the sides differ; an eighth would
// cover 5000 instead of 10000.
TEST(ImageFillTest, QuarterRadialFillIsAQuarterOfAnyRectangle) {
    for (Vec2 size : {Vec2{400, 400}, Vec2{400, 200}}) {
        UiScene ui;
        Image* image = ui.Box("Fill", {100, 100}, size);
        image->fillMethod = FillMethod::Radial360;
        image->fillOrigin = FillOrigin::Top;
        for (float amount : {0.25f, 0.75f}) {
            image->SetFillAmount(amount);
            UiDrawList list;
            CollectUi(ui.scene, list);
            EXPECT_NEAR(CoveredArea(list), size.x * size.y * amount, 1.0f)
                << size.x << "x" << size.y << " at " << amount;
        }
    }
}

TEST(ImageFillTest, FillCutsCurvedShapesToo) {
    FillFixture f;
    f.image->shape = ImageShape::Circle;
    f.image->fillMethod = FillMethod::Horizontal;
    f.image->SetFillAmount(0.5f);
    f.Draw();
    // Half of a 200-radius disc; the polygon and its feather stay within a fraction of a percent.
    EXPECT_NEAR(CoveredArea(f.list), 0.5f * kPi * 200 * 200, 0.005f * kPi * 200 * 200);
    EXPECT_FLOAT_EQ(CoverageAt(f.list, {200, 300}), 1.0f);
    EXPECT_FLOAT_EQ(CoverageAt(f.list, {400, 300}), 0.0f);
    // This point is in the kept left half, about 269 from the centre, so only the radius of 200
    // excludes it.
    EXPECT_FLOAT_EQ(CoverageAt(f.list, {110, 110}), 0.0f) << "corners of the rectangle are outside the circle";
}

}  // namespace
}  // namespace sf
