/*
 * Turns a courier's authored curve points into follow factors, either evaluated directly or
 * through a callable that owns its points and so does not depend on the tuning data staying alive.
 */
#include "game/data/CourierData.h"

#include <utility>

namespace sf {

float CourierData::Stack::Evaluate(const std::vector<CurvePoint>& points, float argument) {
    if (points.empty()) return 1.0f;
    if (argument <= points.front().argument) return points.front().value;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const CurvePoint& a = points[i - 1];
        const CurvePoint& b = points[i];
        if (argument > b.argument) continue;
        const float span = b.argument - a.argument;
        // Equal arguments are a step: the later point wins from there on.
        if (span <= 0) return b.value;
        // Between (0, 1) and (1, 0.5), argument 0.5 gives 1 + (-0.5) * 0.5 / 1 = 0.75.
        return a.value + (b.value - a.value) * (argument - a.argument) / span;
    }
    return points.back().value;
}

SmallFunction<float(float), 48> CourierData::Stack::MakeCurve() const {
    return [points = curve](float argument) { return Evaluate(points, argument); };
}

}  // namespace sf
