// The body the two workers share, the character and the assistant: torso and head on the hips,
// two legs, two arms, the run and carry animator on the rig, the stack's start on the raised
// hands, and the upgradable values with the swaying stack. Each template brings its own look
// and adds what only it has around these.
#pragma once

#include <memory>

#include "engine/core/Math.h"

namespace sf {

class Animator;
class FollowingStack;
class GameObject;
class Mesh;
class Transform;
class UpgradableParameters;
struct CourierData;
struct UpgradeSetData;

/// A worker's meshes and build; lengths in the character's metres, before `scale`.
struct WorkerLook {
    std::shared_ptr<Mesh> upperBody;  ///< torso and head, one mesh above the hips
    std::shared_ptr<Mesh> arm;        ///< hanging from its shoulder
    std::shared_ptr<Mesh> leg;        ///< hanging from its hip
    float legX = 0.17f;               ///< metres from the middle to each hip
    float shoulderX = 0.47f;          ///< metres from the middle to each shoulder
    float scale = 1;                  ///< of the whole visual
    Vec3 stackStart;                  ///< metres from the root (not scaled), where the bottom item rests
};

/// What the template goes on building with.
struct WorkerRig {
    GameObject* visual = nullptr;
    GameObject* upper = nullptr;
    GameObject* arms[2] = {};  ///< left, right
    Animator* animator = nullptr;
    Transform* stackStart = nullptr;
};

namespace WorkerBody {

constexpr float kHipY = 0.72f;      ///< metres, where the legs hang from
constexpr float kShoulderY = 0.6f;  ///< metres above the hips

/// The visual, the animator ("Speed"; "Move" on layer 0, "Carry" on `carryLayer`), the rig and
/// the stack's start point under `root`.
WorkerRig Build(GameObject& root, const WorkerLook& look, int carryLayer);

/// The upgradable values from `upgrades` and the stack tuned by `courier`, started at
/// `stackStart`; returns the stack and sets `parameters`.
FollowingStack* AddStack(GameObject& root, const CourierData& courier, const UpgradeSetData& upgrades,
                         Transform* stackStart, UpgradableParameters*& parameters);

}  // namespace WorkerBody
}  // namespace sf
