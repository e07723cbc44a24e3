// The pointer of a route marker: a triangle beside the bubble that points down at 0 degrees
// and turns with the bubble's rotation about the screen normal (-90 points left, 90 right,
// 180 up). Interface rectangles do not rotate, so the arrow draws its own turned shape; and
// the bubble is moved back from the marker's point, so the arrow's tip sits on that point
// and the bubble stays on screen at the edges.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace sf {

class Transform;

class MarkerArrow : public Graphic {
public:
    static constexpr float kTipDistance = 1.45f;  ///< bubble radii from the bubble's centre to the tip

    /// Whose rotation the arrow follows (the bubble).
    void SetTurnedBy(Transform* t) { _turnedBy = t; }
    /// Pointing direction on the screen (y up) for a turn of `degrees`.
    static Vec2 Direction(float degrees);

    void Populate(UiPainter& painter, const UiPaintContext& context) override;

private:
    Transform* _turnedBy = nullptr;  ///< an ancestor of the arrow
};

}  // namespace sf
