// A courier's authored tuning as loaded from the data assets (section "couriers"): its upgrade
// set, its interaction pace, its carried stack and its movement.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SmallFunction.h"

namespace sf {

struct CourierData {
    std::string upgrades;  ///< id of the upgrade set (upgrades.json)

    float delayBeforeCollect = 0.5f;        ///< seconds in a source's volume before the first take
    float delayBetweenInteractions = 0.2f;  ///< seconds of pause after every take or hand-over attempt
    float delayBeforeReceive = 0.5f;        ///< seconds the ring fills before each hand-over

    struct CurvePoint {
        float argument = 0;  ///< 0..1, 1 = the bottom item
        float value = 0;     ///< follow factor, 0..1 share of the way per physics step
    };

    struct Stack {
        float itemSize = 0.4f;          ///< metres between neighbouring stack points
        float rotationCoefficient = 1;  ///< multiplies the follow factor for the rotation ease
        float jumpTime = 0.5f;          ///< seconds a new item takes to jump onto its point
        std::vector<CurvePoint> curve;  ///< at least one point, arguments rising

        /// The follow factor at `argument`: piecewise linear through the points, held flat
        /// beyond the first and the last; 1 without points.
        float Evaluate(float argument) const { return Evaluate(curve, argument); }
        static float Evaluate(const std::vector<CurvePoint>& points, float argument);
        /// The curve as the stack takes it (FollowingStack::Curve; a copy of the points).
        SmallFunction<float(float), 48> MakeCurve() const;
    };
    Stack stack;

    struct Movement {
        float rotationSpeed = 10;  ///< 1/s: share of the turn eased per second
        Vec3 directionShift{};     ///< degrees, Euler angles composed after the joystick direction
    };
    Movement movement;
};

}  // namespace sf
