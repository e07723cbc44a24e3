// A procedurally drawn image: a rectangle, rounded rectangle, ellipse, ring, or a custom
// shape drawn by a function its owner sets (a game's icons), in one colour, optionally
// filled only in part (horizontal, vertical or radial fill; the fill cuts custom shapes
// too). The pointer hits the whole rectangle, whatever the shape.
#pragma once

#include <cstdint>

#include "engine/ui/Graphic.h"

namespace sf {

enum class ImageShape : uint8_t { Rect, RoundedRect, Circle, Ring, Custom };

class UiPainter;

/// Draws a custom shape into `rect` (screen pixels, y up; canvas units on a world canvas) in
/// `color`. A plain function, so an image stays cheap to copy and drawing allocates nothing.
using ImageDrawer = void (*)(UiPainter& painter, Rect rect, Color color);

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };
/// Where a fill starts: Left / Right for horizontal fills, Bottom / Top for vertical ones;
/// for a radial fill the direction from the centre where the sweep starts.
enum class FillOrigin : uint8_t { Left, Right, Bottom, Top };

class Image : public Graphic {
public:
    ImageShape shape = ImageShape::Rect;
    /// Custom: draws the shape; without one a custom image draws nothing.
    ImageDrawer drawer = nullptr;
    /// RoundedRect: corner radius, reference units.
    float cornerRadius = 24;
    /// Ring: width of the band, reference units.
    float ringThickness = 12;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    /// Radial fill sweeps clockwise from its origin (else counter-clockwise).
    bool fillClockwise = true;

    /// Part shown, 0..1 (with a fill method).
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float v) { _fillAmount = Clamp01(v); }

    /// Shows the shape `drawer` draws.
    void SetCustom(ImageDrawer customDrawer) {
        shape = ImageShape::Custom;
        drawer = customDrawer;
    }

    void Populate(UiPainter& painter, const UiPaintContext& context) override;

private:
    void SetFillClip(UiPainter& painter, Rect r) const;
    float _fillAmount = 1;
};

}  // namespace sf
