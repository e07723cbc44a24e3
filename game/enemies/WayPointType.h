// The role of a waypoint in its route.
#pragma once

#include <cstdint>

namespace sf {

enum class WayPointType : int32_t {
    NoType = 0,
    StartPoint = 1,
    MiddlePoint = 2,
    EndPoint = 3,
};

}  // namespace sf
