/*
 * Each late update works out the pose afresh from the saved rest position and the summed time, so
 * the bob doesn't drift away from its place.
 */
#include "game/machines/MarkerBob.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace sf {

void MarkerBob::Start() { _rest = transform().localPosition(); }

void MarkerBob::LateUpdate() {
    _time += Time::deltaTime();
    // Maps the sine's -1..1 to 0..1, so the lowest point is the rest position when height is
    // positive.
    const float wave = period > 0 ? 0.5f + 0.5f * std::sin(_time * 2 * kPi / period) : 0.0f;
    transform().SetLocalPosition(_rest + Vec3{0, wave * height, 0});
    transform().SetLocalEulerAngles({0, std::fmod(_time * spin, 360.0f), 0});
}

}  // namespace sf
