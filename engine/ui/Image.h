// A procedurally drawn image: a rectangle, rounded rectangle, ellipse, ring, or one of the
// game's icons, in one colour, optionally filled only in part (horizontal, vertical or
// radial fill). Icons keep their square shape, centred in the rectangle. The pointer hits
// the whole rectangle, whatever the shape.
#pragma once

#include <cstdint>

#include "engine/ui/Graphic.h"

namespace sf {

enum class ImageShape : uint8_t {
    Rect, RoundedRect, Circle, Ring,
    // Icons.
    Coin, Bullet, Cannon, Arrow, Gear, Vibration, Check, Cross, Plus, Restart, Heart,
};

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };
/// Where a fill starts: Left / Right for horizontal fills, Bottom / Top for vertical ones;
/// for a radial fill the direction from the centre where the sweep starts.
enum class FillOrigin : uint8_t { Left, Right, Bottom, Top };

class Image : public Graphic {
public:
    ImageShape shape = ImageShape::Rect;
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

    void Populate(UiPainter& painter, const UiPaintContext& context) override;

private:
    void SetFillClip(UiPainter& painter, Rect r) const;
    void DrawIcon(UiPainter& painter, Rect r, Color c) const;
    float _fillAmount = 1;
};

}  // namespace sf
