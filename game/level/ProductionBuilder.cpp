/*
 * Turns a level's machine, pay zone, bin and assistant records into scene objects under the level
 * root and returns pointers to their components. Machines are made first, because pay zones and
 * assistants then find theirs by name among the machines really built. A record that cannot be
 * resolved is logged and skipped, and the rest of the level is still built.
 */
#include "game/level/ProductionBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/assistants/Assistant.h"
#include "game/assistants/AssistantTemplate.h"
#include "game/assistants/AssistantUpgrade.h"
#include "game/cannons/CannonTemplates.h"
#include "game/cannons/ItemTemplates.h"
#include "game/carrying/Bin.h"
#include "game/carrying/BinTemplate.h"
#include "game/content/ContentDatabase.h"
#include "game/content/LevelLayout.h"
#include "game/machines/Machine.h"
#include "game/machines/MachineTemplates.h"
#include "game/machines/MoneyReceiver.h"
#include "game/machines/PayZoneTemplate.h"

namespace sf {

// The level layout keeps its own copy of this sum, so changing either radius alone stops the build
// here.
static_assert(LevelLayout::kBinReach == BinTemplate::kRimRadius + CourierReach::kCharacterBodyRadius,
              "the content check keeps paths off the reach the bin really has");
namespace {

// The kind picks the table the item name is looked up in, so an unknown kind and an unknown item
// both end as nullptr and Build rejects them alike.
const ResourceSettings* ItemSettings(const LevelData::Machine& machine, const ContentDatabase& content) {
    if (machine.kind == "bullets") return content.bulletPacks.Find(machine.item);
    if (machine.kind == "cannons") return content.cannons.Find(machine.item);
    return nullptr;
}

}  // namespace

ProductionSide ProductionBuilder::Build(GameObject& levelRoot, const LevelData& level, const ContentDatabase& content,
                                        MoneyPool* moneyPool, const CannonSupply& cannons) {
    Scene& scene = levelRoot.scene();
    ProductionSide side;

    // Runs parallel to side.machines: index i means the same machine in both. A skipped record
    // enters neither, so with the second of three left out, the third sits at index 1 in each.
    std::vector<const LevelData::Machine*> built;
    for (const LevelData::Machine& data : level.machines) {
        const ResourceSettings* settings = ItemSettings(data, content);
        if (!settings) {
            Log::ErrorF(level.file, ": machine ", data.name, " makes the unknown ", data.kind, " item '", data.item,
                        "'; it is left out");
            continue;
        }
        Template item = ItemTemplates::BulletPack();
        if (data.kind == "cannons") {
            // The static_cast holds because ItemSettings takes the settings of this kind from
            // content.cannons alone.
            const auto* cannon = static_cast<const CannonSettings*>(settings);
            item = CannonTemplates::Make(cannon, cannons.ladder.empty() ? std::vector{cannon} : cannons.ladder);
        }
        // The overload with an explicit item is needed: the shorter one would give a cannon no
        // level to merge into.
        GameObject* obj = scene.Instantiate(MachineTemplates::Make(data, settings, std::move(item)), &levelRoot);
        auto* machine = obj->GetComponent<Machine>();
        if (data.kind == "cannons") {
            machine->SetBulletPool(cannons.bulletPool);
            machine->SetBubblesPool(cannons.bubblesPool);
        }
        side.machines.push_back(machine);
        built.push_back(&data);
    }

    for (const LevelData::PayZone& data : level.payZones) {
        Machine* machine = nullptr;
        const LevelData::Machine* machineData = nullptr;
        // The loop runs on after a match, so of two built machines sharing a name the last one is
        // paid for.
        for (size_t i = 0; i < built.size(); ++i)
            if (built[i]->name == data.machine) {
                machine = side.machines[i];
                machineData = built[i];
            }
        if (!machine) {
            Log::ErrorF(level.file, ": pay zone ", data.name, " pays for no machine of the level ('", data.machine,
                        "'); it is left out");
            continue;
        }
        const GameIcon icon = machineData->kind == "cannons" ? GameIcon::Cannon : GameIcon::Bullet;
        GameObject* obj = scene.Instantiate(PayZoneTemplate::Make(data, icon), &levelRoot);
        auto* receiver = obj->GetComponent<MoneyReceiver>();
        receiver->SetMachine(machine);
        side.payZones.push_back(receiver);
    }

    if (level.bin.exists) {
        side.bin = scene.Instantiate(BinTemplate::Make(level.bin), &levelRoot)->GetComponent<Bin>();
        side.bin->SetMoneyPool(moneyPool);
    }

    // Assistants: each with its courier tuning, serving the bullet machine it names from a
    // standing point under the level root.
    for (const LevelData::Assistant& data : level.assistants) {
        Machine* machine = nullptr;
        // The kind is part of the match, so naming a cannon machine counts as naming none.
        for (size_t i = 0; i < built.size(); ++i)
            if (built[i]->name == data.machine && built[i]->kind == "bullets") machine = side.machines[i];
        const CourierData* courier = content.couriers.Find(data.courier);
        // The upgrade set is reached through the courier, so an unknown courier must skip this
        // lookup.
        const UpgradeSetData* upgrades = courier ? content.upgrades.Find(courier->upgrades) : nullptr;
        if (!machine || !courier || !upgrades) {
            Log::ErrorF(level.file, ": assistant ", data.name,
                        !machine ? " serves no bullet machine of the level ('" + data.machine + "')"
                                 : " has an unknown courier or upgrade set ('" + data.courier + "')",
                        "; it is left out");
            continue;
        }
        GameObject* standPoint = scene.CreateObject(data.name + "StandPoint", &levelRoot);
        standPoint->transform().SetLocalPosition(data.standPoint);
        GameObject* obj = scene.Instantiate(AssistantTemplate::Make(data, *courier, *upgrades), &levelRoot);
        auto* assistant = obj->GetComponent<Assistant>();
        assistant->SetMachine(machine);
        assistant->SetBulletMachineTarget(&standPoint->transform());
        // Left-out assistants leave no gap, so the first entry is the first one built, which need
        // not be the first in the file.
        side.assistants.push_back(obj->GetComponent<AssistantUpgrade>());
    }
    return side;
}

}  // namespace sf
