// The kinds of haptic feedback the game asks for. The numeric values also give their
// priority when several are asked for in one frame: the highest value wins.
#pragma once

#include <cstdint>

namespace sf {

enum class MyHapticTypes : int32_t {
    LightImpact = 0,
    MediumImpact = 1,
    HeavyImpact = 2,
    RigidImpact = 3,
    SoftImpact = 4,
    Selection = 5,
    Failure = 6,
    Success = 7,
    Warning = 8,
};

/// The kind's enumeration name ("LightImpact"), as the trace writes it.
constexpr const char* MyHapticTypesName(MyHapticTypes type) {
    switch (type) {
        case MyHapticTypes::LightImpact: return "LightImpact";
        case MyHapticTypes::MediumImpact: return "MediumImpact";
        case MyHapticTypes::HeavyImpact: return "HeavyImpact";
        case MyHapticTypes::RigidImpact: return "RigidImpact";
        case MyHapticTypes::SoftImpact: return "SoftImpact";
        case MyHapticTypes::Selection: return "Selection";
        case MyHapticTypes::Failure: return "Failure";
        case MyHapticTypes::Success: return "Success";
        case MyHapticTypes::Warning: return "Warning";
    }
    return "?";
}

}  // namespace sf
