// A hired assistant: a smaller worker than the character, in green overalls with a hi-vis
// vest and a white hard hat, so the two never read alike from the game camera. It carries its
// stack on its raised hands like the character (the same rig: a run on "Speed", arms under the
// stack on layer 1), walks on a navigation agent and touches machines and cannons with a
// trigger volume. It has no solid body, so it never blocks the character at a machine. It
// waits hidden and switched off at its place until hired (AssistantUpgrade on the same object,
// saved under the object's name).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "game/carrying/CourierReach.h"
#include "game/data/LevelData.h"

namespace sf {

struct CourierData;
struct UpgradeSetData;

class AssistantTemplate {
public:
    AssistantTemplate() = delete;

    static constexpr float kScale = 0.8f;  ///< of the character's build
    static constexpr float kCollectRadius =
        CourierReach::kCollectRadius;            ///< metres of the trigger volume, the character's
    static constexpr float kAgentRadius = 0.4f;  ///< metres kept from other agents

    /// Named after `data.name`, at its place, with its price and production timer; `courier`
    /// tunes the stack and the pace and `upgrades` gives the speed (the agent's) and capacity.
    /// All are copied. The bullet machine and the standing point in front of it are the
    /// builder's to hand over (Assistant::SetMachine, SetBulletMachineTarget).
    static Template Make(const LevelData::Assistant& data, const CourierData& courier, const UpgradeSetData& upgrades);
};

}  // namespace sf
