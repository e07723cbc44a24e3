// Object template of a deploy zone: a round dark pad on the floor with a cream rim and a cream
// outline of a cannon on it, where a carried cannon can be set down. Its trigger volume (a
// CannonDeployZone) is small enough that the character counts as on the pad only with its
// centre on it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "game/data/LevelData.h"

namespace sf {

class Mesh;

class DeployZoneTemplate {
public:
    DeployZoneTemplate() = delete;

    static constexpr float kPadHeight = 0.05f;  ///< metres, the pad's top above the floor

    /// The zone `data` describes, named `name` ("DeployZone0", ...).
    static Template Make(const LevelData::DeployZone& data, std::string name);
    /// Radius of the trigger volume of a pad of `padRadius`.
    static float TriggerRadius(float padRadius);
    /// The pad of that radius, rim and outline included.
    static std::shared_ptr<Mesh> PadMesh(float radius);
};

}  // namespace sf
