// Object templates of the two production machines, placed as the level file says. The bullet
// machine is an olive ammo works with a giant bullet on its roof and a hatch that flips up to
// throw packs out; the cannon machine is a brick-red works with a cannon on its roof and a
// conveyor belt that carries each boxed cannon out. Both have smoking chimneys that bob while
// they work, a floor tile under every output point and a marker (a ring and a bobbing arrow)
// that pops up over the output points while made items wait there.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "game/data/LevelData.h"

namespace sf {

struct ResourceSettings;

class MachineTemplates {
public:
    MachineTemplates() = delete;

    static constexpr Vec3 kBulletBodySize{3.0f, 2.1f, 2.4f};  ///< metres
    static constexpr Vec3 kCannonBodySize{2.8f, 2.3f, 2.6f};  ///< metres
    static constexpr float kConveyorLength = 2.6f;            ///< metres the belt reaches out of the body at most
    static constexpr float kConveyorMinLength = 1.2f;         ///< metres, however close the output points are
    static constexpr float kConveyorWidth = 1.1f;             ///< metres
    static constexpr float kConveyorHeight = 0.62f;           ///< metres, the belt's top
    static constexpr float kPickupMargin = 1.1f;  ///< metres the collect volume reaches past the output points

    /// The machine `data` describes (kind "bullets" or "cannons"); `settings` is the asset of the
    /// items it makes (a BulletPackSettings or a CannonSettings) and outlives the level; `item`
    /// makes one item (a bullet pack or a boxed cannon).
    static Template Make(const LevelData::Machine& data, const ResourceSettings* settings, Template item);
    /// With the item of its kind: a bullet pack, or a cannon of `settings` that merges into no
    /// higher level.
    static Template Make(const LevelData::Machine& data, const ResourceSettings* settings);

    /// The face of a box the output points lie beyond: +x, -x, +z or -z in the machine's frame.
    static Vec3 OutputSide(const std::vector<Vec3>& localOutputPoints);
};

}  // namespace sf
