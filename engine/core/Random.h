// Seeded random numbers (xoshiro128**), the same sequence on every machine for a seed.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace sf {

class Random {
public:
    static void Seed(uint64_t seed);
    /// Uniform integer in [min, maxExclusive); returns min when the range is empty.
    static int Range(int min, int maxExclusive);
    /// Uniform float in [min, max], both bounds included.
    static float Range(float min, float max);
    /// Uniform in [0, 1].
    static float Value();
    /// Uniform point inside the unit circle.
    static Vec2 InsideUnitCircle();
    static Vec3 InsideUnitSphere();

private:
    static uint32_t Next();
};

}  // namespace sf
