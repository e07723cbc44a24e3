// A character built by hand: a body of mass 1 without drag, its solid collider and trigger
// volume, upgradable values (speed 5, with cargo 4, capacity 3), the stack, the courier, the
// movement and the animation switch, the three cannon buttons and a drop point 2 m ahead; and
// a joystick to steer it.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Canvas.h"
#include "game/cannons/BulletPack.h"
#include "game/carrying/FollowingStack.h"
#include "game/input/JoystickTemplate.h"
#include "game/input/TouchInput.h"
#include "game/player/AnimatorSwitch.h"
#include "game/player/Player.h"
#include "game/player/PlayerMovement.h"
#include "game/ui/MyButton.h"
#include "game/upgrades/UpgradableParameters.h"
#include "support/TestWorld.h"

namespace sf::player_test {

// Fills in one upgradable value. The maximum level defaults to 5, and of the values set below only
// the third passes its own, 2.
inline Upgrade Line(float startValue, float step, int32_t maxLevel = 5) {
    Upgrade u;
    u.StartValue = startValue;
    u.UpgradeStep = step;
    u.MaxLevel = maxLevel;
    return u;
}

class PlayerFixture {
public:
    // Builds the world and the character and then runs one frame, so a test starts with a
    // character that is ready to move and carry. Without the joystick, canvasObj and canvas stay
    // null and must not be used.
    explicit PlayerFixture(bool withJoystick = true) {
        if (withJoystick) {
            // The canvas is made in a Build of its own because the joystick template needs its
            // rect transform as an argument, so the pointer has to be set before the next call.
            world.scene().Build([&] {
                canvasObj = world.Create("Canvas");
                canvas = canvasObj->AddComponent<Canvas>();
            });
            world.scene().Instantiate(JoystickTemplate::Make(&canvas->rectTransform()), canvasObj);
        }
        world.scene().Build([&] {
            character = world.Create("Player");
            character->transform().SetPosition({0, 0, 0});
            body = character->AddComponent<Rigidbody>();
            body->SetMass(1);
            body->SetDrag(0);
            solid = character->AddComponent<SphereCollider>();
            solid->SetRadius(0.45f);
            // The character now has two SphereColliders, the solid one of 0.45 and this trigger of
            // 1.2. The player is therefore handed the trigger explicitly further down.
            volume = character->AddComponent<SphereCollider>();
            volume->SetIsTrigger(true);
            volume->SetRadius(1.2f);
            parameters = character->AddComponent<UpgradableParameters>();
            // The order matters: speed, speed with cargo and then capacity come first. The tests
            // that fill the stack rely on the capacity of 3.
            parameters->SetUpgrades(Line(5, 0.5f), Line(4, 0.4f), Line(3, 1, 2), Line(10, 5), Line(1, 0.25f));
            stack = character->AddComponent<FollowingStack>();
            player = character->AddComponent<Player>();
            player->SetTriggerVolume(volume);
            player->SetDelayBeforeCollect(0.5f);
            player->SetDelayBetweenInteractions(0.2f);
            player->SetDelayBeforeReceive(0.5f);
            movement = character->AddComponent<PlayerMovement>();
            movement->SetRotationSpeed(10);
            animator = character->AddComponent<Animator>();
            animator->AddFloat("Speed");
            animatorSwitch = character->AddComponent<AnimatorSwitch>();
            animatorSwitch->SetAnimator(animator);
            // A child of the character, so it moves and turns with it: 2 m ahead stays ahead
            // wherever the character faces.
            dropPoint = &world.Create("DropPoint", character)->transform();
            dropPoint->SetLocalPosition({0, 0, 2});
            player->SetResDropPoint(dropPoint);
            dropButton = world.Create("DropButton")->AddComponent<MyButton>();
            mergeButton = world.Create("MergeButton")->AddComponent<MyButton>();
            pickUpButton = world.Create("PickUpButton")->AddComponent<MyButton>();
            player->SetDropButton(dropButton);
            player->SetMergeButton(mergeButton);
            player->SetPickUpButton(pickUpButton);
        });
        // Subscribed before the first frame, so no step's input is missed. Both lists grow
        // together, so inputs[i] and vectors[i] belong to the same step. The listener captures
        // this, so the fixture must not be moved.
        movement->OnTakeInput.Add(this, [this](float v) {
            inputs.push_back(v);
            vectors.push_back(movement->MovementVector());
        });
        world.Step();  // Start: stack points built, input listened to
    }

    // The default spot is about 4.2 m from the origin, outside the 1.2 m trigger, so a new pack is
    // not touched by a character that still stands where it was created.
    BulletPack* Pack(Vec3 at = {3, 0, 3}) {
        auto* p = world.Create("pack")->AddComponent<BulletPack>();
        p->Init(&packSettings);
        p->SetResourceSettings(&packSettings);
        p->transform().SetPosition(at);
        return p;
    }
    /// Physics steps until `n` more have run (frames of 1/60 s hold 0 or 1 steps of 0.02 s).
    void Steps(int n) {
        // Counts steps by the inputs recorded: with 4 recorded, Steps(3) runs frames until there
        // are 7, which takes three or four frames. The loop has no time limit, so it needs a
        // movement component that is enabled and reports at each physics step.
        const size_t target = inputs.size() + static_cast<size_t>(n);
        while (inputs.size() < target) world.Step();
    }

    // Declared first and so destroyed last, after the other members. The raw pointers below refer
    // to objects in its scene, and the fixture does not delete them.
    TestWorld world;
    BulletPackSettings packSettings;
    GameObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
    GameObject* character = nullptr;
    Rigidbody* body = nullptr;
    SphereCollider* solid = nullptr;
    SphereCollider* volume = nullptr;
    UpgradableParameters* parameters = nullptr;
    FollowingStack* stack = nullptr;
    Player* player = nullptr;
    PlayerMovement* movement = nullptr;
    Animator* animator = nullptr;
    AnimatorSwitch* animatorSwitch = nullptr;
    Transform* dropPoint = nullptr;
    MyButton* dropButton = nullptr;
    MyButton* mergeButton = nullptr;
    MyButton* pickUpButton = nullptr;
    std::vector<float> inputs;  ///< OnTakeInput, one per physics step
    std::vector<Vec3> vectors;  ///< the running vector at each of those steps
};

}  // namespace sf::player_test
