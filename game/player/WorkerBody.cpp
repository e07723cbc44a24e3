/*
 * Assembles a worker in two steps. Build hangs the meshes on a small node tree and wires the
 * animator and rig to it; AddStack then puts the upgradable values and the carried stack on the
 * root. Build runs first because its result holds the start point that AddStack takes.
 */
#include "game/player/WorkerBody.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/carrying/FollowingStack.h"
#include "game/common/TemplateParts.h"
#include "game/data/CourierData.h"
#include "game/data/UpgradeSetData.h"
#include "game/player/PlayerRig.h"
#include "game/upgrades/UpgradableParameters.h"

namespace sf::WorkerBody {

using TemplateParts::Node;
using TemplateParts::Show;

WorkerRig Build(GameObject& root, const WorkerLook& look, int carryLayer) {
    WorkerRig rig;
    rig.visual = Node(root, "Visual");
    // Scales the visual alone; the stack's start point hangs from the root and keeps its metres.
    if (look.scale != 1) rig.visual->transform().SetLocalScale({look.scale, look.scale, look.scale});
    rig.upper = Node(*rig.visual, "Body", {0, kHipY, 0});
    Show(*rig.upper, look.upperBody, true);
    GameObject* legs[2];
    // Arms hang from the upper body and legs from the visual, so moving the torso carries only the
    // arms. At scale 1 a shoulder sits 0.72 + 0.6 = 1.32 m above the root.
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        legs[i] = Node(*rig.visual, i == 0 ? "LeftLeg" : "RightLeg", {side * look.legX, kHipY, 0});
        Show(*legs[i], look.leg);
        rig.arms[i] = Node(*rig.upper, i == 0 ? "LeftArm" : "RightArm", {side * look.shoulderX, kShoulderY, 0});
        Show(*rig.arms[i], look.arm);
    }
    rig.animator = root.AddComponent<Animator>();
    rig.animator->AddFloat("Speed");
    rig.animator->AddState("Move", 0, 1, true);
    rig.animator->AddState("Carry", carryLayer, 1, true);
    // Legs before arms, left before right: all are Transform pointers, so a swapped pair would
    // still compile.
    root.AddComponent<PlayerRig>()->SetParts(rig.animator, &rig.upper->transform(), &legs[0]->transform(),
                                             &legs[1]->transform(), &rig.arms[0]->transform(),
                                             &rig.arms[1]->transform());
    rig.stackStart = &Node(root, "StackStartPoint", look.stackStart)->transform();
    return rig;
}

FollowingStack* AddStack(GameObject& root, const CourierData& courier, const UpgradeSetData& upgrades,
                         Transform* stackStart, UpgradableParameters*& parameters) {
    // Overwrites whatever pointer the caller passed in.
    parameters = root.AddComponent<UpgradableParameters>();
    parameters->SetUpgrades(upgrades.speed, upgrades.speedWithCargo, upgrades.capacity, upgrades.damage,
                            upgrades.fireSpeed);
    auto* stack = root.AddComponent<FollowingStack>();
    stack->SetCurve(courier.stack.MakeCurve());
    stack->SetStackItemSize(courier.stack.itemSize);
    stack->SetRotationCoefficient(courier.stack.rotationCoefficient);
    stack->SetJumpInStackTime(courier.stack.jumpTime);
    stack->SetStackStartPoint(stackStart);
    return stack;
}

}  // namespace sf::WorkerBody
