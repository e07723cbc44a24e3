#include "game/flow/DeveloperCommands.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/DevCommands.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/ResourceHandler.h"
#include "game/enemies/Enemy.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/PrefabBasedLevelManager.h"
#include "game/player/Player.h"
#include "game/saves/Statistics.h"
#include "game/ui/SceneUI.h"
#include "game/upgrades/UpgradableParameters.h"

namespace sf {

namespace {

int IntArg(const nlohmann::json& args, const char* name, int fallback) {
    auto it = args.find(name);
    if (it == args.end() || !it->is_number_integer()) return fallback;
    return it->get<int>();
}

std::string TextArg(const nlohmann::json& args, const char* name) {
    auto it = args.find(name);
    return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

constexpr std::string_view kNames[] = {"money", "level", "goto", "upgrade", "kill_enemies", "quit"};

Scene* ActiveScene(const char* command) {
    Scene* scene = Scene::Active();
    if (!scene) Log::ErrorF("developer command ", command, ": there is no scene");
    return scene;
}

}  // namespace

bool DeveloperCommands::AddMoney(int amount) {
    if (amount < 0) {
        Log::ErrorF("developer command money: the amount must not be negative (", amount, ")");
        return false;
    }
    ResourceHandler::AddResource(ResourceType::Money, amount, true);
    PlayerPrefs::Save();
    return true;
}

bool DeveloperCommands::LoadLevel(Scene& scene, int index) {
    auto* controller = scene.FindObjectOfType<LevelManagerController>();
    LevelManagerBase* manager = controller ? controller->Current() : nullptr;
    if (!manager) {
        Log::Error("developer command level: there is no level manager in the scene");
        return false;
    }
    if (index < 0) {
        Log::ErrorF("developer command level: the index must not be negative (", index, ")");
        return false;
    }
    // Asked first, so that a refused load leaves the saved index as it was.
    if (!manager->CanLoadLevel()) {
        Log::Error("developer command level: the content has faults; the game stays on its current level");
        return false;
    }
    if (auto* prefabs = dynamic_cast<PrefabBasedLevelManager*>(manager)) {
        const int count = static_cast<int>(prefabs->Levels().size());
        if (count > 0 && index >= count) {
            Log::InfoF("developer command level: there are ", count, " levels; loading the last, index ", count - 1);
            index = count - 1;
        }
    }
    Statistics::SetCurrentLevelIndex(index);
    // A jump can come while the victory or loss window is up; the flow controller only
    // hides the victory window on a load, so clear them all first.
    if (auto* ui = scene.FindObjectOfType<SceneUI>()) ui->HideAll();
    manager->LoadLevel();
    return true;
}

bool DeveloperCommands::GoTo(Scene& scene, std::string_view objectName) {
    Player* player = scene.FindObjectOfType<Player>();
    if (!player) {
        Log::Error("developer command goto: there is no character in the scene");
        return false;
    }
    if (!player->GoTo(objectName)) {
        Log::ErrorF("developer command goto: no active object is named '", objectName, "'");
        return false;
    }
    return true;
}

bool DeveloperCommands::BuyUpgrade(Scene& scene, std::string_view line) {
    Player* player = scene.FindObjectOfType<Player>();
    if (!player) {
        Log::Error("developer command upgrade: there is no character in the scene");
        return false;
    }
    UpgradableParameters& parameters = player->Parameters();
    const Upgrade* bought = nullptr;
    if (line == "speed")
        bought = &parameters.SpeedLine();
    else if (line == "capacity")
        bought = &parameters.CapacityLine();
    else if (line == "damage")
        bought = &parameters.DamageLine();
    if (!bought) {
        Log::ErrorF("developer command upgrade: no upgrade line '", line, "' (speed, capacity or damage)");
        return false;
    }
    // The upgrades panel will refuse these; the command says why instead of buying past them.
    if (!bought->CanValueBeUpgraded()) {
        Log::ErrorF("developer command upgrade: ", line, " is at its last level");
        return false;
    }
    const int level = bought->Level();
    if (line == "speed")
        parameters.UpgradeSpeed();
    else if (line == "capacity")
        parameters.UpgradeCapacity();
    else
        parameters.UpgradeDamage();
    if (bought->Level() == level) {
        Log::ErrorF("developer command upgrade: not enough money for ", line, " (", bought->CurrentCost(), ")");
        return false;
    }
    return true;
}

int DeveloperCommands::KillEnemies(Scene& scene) { return Enemy::KillAllLiving(scene); }

void DeveloperCommands::Install(std::function<void()> quit) {
    DevCommands::Set("money", [](const nlohmann::json& args) { AddMoney(IntArg(args, "amount", 0)); },
                     "Add money to the wallet and save it", {{"amount", false, "500"}});
    DevCommands::Set("level",
                     [](const nlohmann::json& args) {
                         if (Scene* scene = ActiveScene("level")) LoadLevel(*scene, IntArg(args, "index", 0));
                     },
                     "Load the level with this index", {{"index", false, "0"}});
    // No default object: no name is found in every level.
    DevCommands::Set("goto",
                     [](const nlohmann::json& args) {
                         const std::string object = TextArg(args, "object");
                         if (object.empty()) {
                             Log::Error("developer command goto: name the object to go to (\"object\")");
                             return;
                         }
                         if (Scene* scene = ActiveScene("goto")) GoTo(*scene, object);
                     },
                     "Put the character on the named object", {{"object", true, ""}});
    DevCommands::Set("upgrade",
                     [](const nlohmann::json& args) {
                         if (Scene* scene = ActiveScene("upgrade")) BuyUpgrade(*scene, TextArg(args, "line"));
                     },
                     "Buy the next level of an upgrade line (speed, capacity, damage) with the wallet's money",
                     {{"line", true, "speed"}});
    DevCommands::Set(
        "kill_enemies",
        [](const nlohmann::json&) {
            if (Scene* scene = ActiveScene("kill_enemies")) KillEnemies(*scene);
        },
        "Every living enemy takes a killing hit");
    DevCommands::Set(
        "quit",
        [quit = std::move(quit)](const nlohmann::json&) {
            if (quit) quit();
        },
        "Leave the game");
}

void DeveloperCommands::Uninstall() {
    for (std::string_view name : kNames) DevCommands::Remove(name);
}

}  // namespace sf
