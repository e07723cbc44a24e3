// Machines built by hand: a bullet machine (hatch) and a cannon machine (conveyor line), each
// with a body, two pipes, a looping smoke, three output points and a pick-up marker, making
// plain items from a one-component template.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/MeshRenderer.h"
#include "game/cannons/BulletPack.h"
#include "game/cannons/BulletPackSettings.h"
#include "game/cannons/Cannon.h"
#include "game/cannons/CannonSettings.h"
#include "game/machines/BulletPackMachineView.h"
#include "game/machines/CannonMachineView.h"
#include "game/machines/Machine.h"
#include "game/player/PlayerTriggerZone.h"
#include "game/player/Rescaler.h"
#include "support/TestWorld.h"

namespace sf::machines_test {

// Builds complete machines in a test world, so that tests need no authored scene. Make creates the
// parts, wires them to a Machine and to the view chosen by Kind, and returns a MachineRig of plain
// pointers to them. A test then calls TryProduce, steps the world while the item travels, and
// collects it with Take or StepUntilTaken. The world and both settings objects belong to the
// fixture and are shared by the machines it makes, so a rig is usable only while its fixture
// lives.
enum class Kind { BulletPack, Cannon };

inline const char* KindName(Kind kind) { return kind == Kind::BulletPack ? "BulletPack" : "Cannon"; }

/// One machine and the parts a test looks at.
struct MachineRig {
    Kind kind = Kind::BulletPack;
    Machine* machine = nullptr;
    // Make sets exactly one of the two views, and IsAnimating picks by testing this one for null.
    BulletPackMachineView* packView = nullptr;
    CannonMachineView* cannonView = nullptr;
    Transform* spawnPoint = nullptr;
    // Null for a cannon machine. In the same way, line and middlePoint stay null for a bullet
    // machine, and tests use line to tell whether there is a conveyor to check.
    Transform* hatch = nullptr;
    Transform* body = nullptr;
    std::vector<Transform*> pipes;
    ParticleEffect* smoke = nullptr;
    MeshRenderer* line = nullptr;
    Transform* middlePoint = nullptr;
    std::vector<Transform*> points;
    Transform* marker = nullptr;
    PlayerTriggerZone* markerZone = nullptr;

    bool IsAnimating() const { return packView ? packView->IsAnimating() : cannonView->IsAnimating(); }
    /// The item the last TryProduce made (it starts as the spawn point's newest child).
    Resource* Newest() const {
        // Call this right after TryProduce: a pack is later moved under its output point and is
        // then no longer found here. The spawn point must have at least one child, or the index
        // would be -1.
        return spawnPoint->GetChild(spawnPoint->childCount() - 1)->gameObject().GetComponent<Resource>();
    }
    // A successful call removes the item from the machine's stock, so calling it twice asks for
    // two items. Null means that the machine refused.
    Resource* Take(bool isPlayer = true) const {
        Resource* item = nullptr;
        return machine->TryGetResource(item, isPlayer) ? item : nullptr;
    }
};

class MachineFixture {
public:
    // Differs from 1, so a marker restored to its authored size can be told from one merely set to
    // unit scale.
    static constexpr float kMarkerScale = 2.0f;
    static constexpr float kBodyScale = 1.2f;  ///< authored off 1, so the return to 1 shows
    static constexpr float kPipeHeight = 2.0f;

    MachineFixture() {
        packSettings.Cost = 10;
        packSettings.Amount = 8;
        cannonSettings.Cost = 40;
        cannonSettings.Level = 1;
    }

    MachineRig Make(Kind kind, int outputPoints = 3, const std::string& name = "Machine") {
        MachineRig rig;
        rig.kind = kind;
        world.scene().Build([&] {
            GameObject* root = world.Create(name);
            // Off the origin, so local and world positions differ. Machines made by the same
            // fixture stand on the same spot, which means tests have to compare each item with the
            // parts of its own rig.
            root->transform().SetPosition({10, 0, 0});
            auto child = [&](const char* childName, Vec3 local, GameObject* parent = nullptr) {
                GameObject* go = world.Create(childName, parent ? parent : root);
                go->transform().SetLocalPosition(local);
                return &go->transform();
            };
            rig.spawnPoint = child("SpawnPoint", {0, 1, 0});
            rig.body = child("Body", {0, 0.5f, 0});
            rig.body->SetLocalScale(Vec3::One() * kBodyScale);
            rig.pipes = {child("Pipe", {-1, kPipeHeight, 0}), child("Pipe", {1, kPipeHeight, 0})};
            rig.smoke = child("Smoke", {0, 3, 0})->gameObject().AddComponent<ParticleEffect>();
            rig.smoke->looping = true;
            rig.smoke->duration = 10;
            for (int i = 0; i < outputPoints; ++i)
                rig.points.push_back(child("Output", {3, 0, 1.5f * static_cast<float>(i)}));
            // z = 1.5 is the middle of the default three points; it does not move when
            // outputPoints differs.
            rig.marker = child("Marker", {3, 0.01f, 1.5f});
            rig.marker->SetLocalScale(Vec3::One() * kMarkerScale);
            rig.markerZone = child("MarkerZone", {3, 0, 1.5f})->gameObject().AddComponent<PlayerTriggerZone>();
            auto* rescaler = rig.marker->gameObject().AddComponent<Rescaler>();
            rescaler->SetTrigger(rig.markerZone);
            rescaler->SetObjectToRescale(rig.marker);

            rig.machine = root->AddComponent<Machine>();
            rig.machine->SetSpawnPoint(rig.spawnPoint);
            rig.machine->SetOutputPoints(rig.points);
            rig.machine->SetObjectToScale(rescaler);
            if (kind == Kind::BulletPack) {
                rig.machine->SetItemTemplate({"Pack", [](GameObject& go) { go.AddComponent<BulletPack>(); }});
                // The machine gets the address of the fixture's member, which lets tests compare
                // settings by pointer.
                rig.machine->SetSettings(&packSettings);
                rig.hatch = child("Hatch", {0, 1, 0.6f});
                // This is the closed pose; the hatch is open at zero rotation.
                rig.hatch->SetLocalEulerAngles({0, 0, -90});
                rig.packView = root->AddComponent<BulletPackMachineView>();
                rig.packView->SetHatch(rig.hatch);
                rig.packView->SetMachineBody(rig.body);
                rig.packView->SetPipes(rig.pipes);
                rig.packView->SetSmokes({rig.smoke});
            } else {
                rig.machine->SetItemTemplate({"BoxedCannon", [](GameObject& go) { go.AddComponent<Cannon>(); }});
                rig.machine->SetSettings(&cannonSettings);
                // Four units along z from the spawn point and at the same height, so the first leg
                // of the cannon's route is straight and level.
                rig.middlePoint = child("MiddlePoint", {0, 1, 4});
                rig.line = child("Line", {0, 0.5f, 2})->gameObject().AddComponent<MeshRenderer>();
                rig.cannonView = root->AddComponent<CannonMachineView>();
                rig.cannonView->SetMachineLine(rig.line);
                rig.cannonView->SetTimer(kLineTimer);
                rig.cannonView->SetMiddlePoint(rig.middlePoint);
                rig.cannonView->SetMachineBody(rig.body);
                rig.cannonView->SetPipes(rig.pipes);
                rig.cannonView->SetSmokes({rig.smoke});
            }
        });
        // One frame lets the new components start before a test uses the machine.
        world.Step();
        return rig;
    }

    /// Steps until the machine hands the player an item; the seconds it took, or -1.
    float StepUntilTaken(MachineRig& rig, Resource*& taken, float maxSeconds = 5) {
        taken = nullptr;
        // The condition itself takes the item, on the first frame the machine agrees, so on return
        // the item has already left the machine. On a timeout taken stays null.
        return world.StepUntil([&] { return (taken = rig.Take()) != nullptr; }, maxSeconds);
    }

    static constexpr float kLineTimer = 0.8f;  ///< seconds per scroll of the conveyor texture

    TestWorld world;
    BulletPackSettings packSettings;
    CannonSettings cannonSettings;
};

}  // namespace sf::machines_test
