/*
 * Carries out the developer commands and the level steps of the developer panel. Install registers
 * a handler per command; a handler reads its JSON arguments, finds the active scene where it needs
 * one, and calls the matching function, which logs the reason for a refusal. The test for a
 * finished level sits in the handlers of goto, upgrade, hire and kill_enemies, so code that calls
 * those functions directly does not pass through it. Purchases go through the game's own upgrade
 * calls, and success is judged by the state before and after.
 */
#include "game/flow/DeveloperCommands.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/DevCommands.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/assistants/AssistantUpgrade.h"
#include "game/economy/ResourceHandler.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/PlayerBase.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/PrefabBasedLevelManager.h"
#include "game/machines/MoneyReceiver.h"
#include "game/player/Player.h"
#include "game/saves/Statistics.h"
#include "game/ui/LosingWindow.h"
#include "game/ui/SceneUI.h"
#include "game/ui/VictoryWindow.h"
#include "game/upgrades/UpgradableParameters.h"

namespace sf {

namespace {

int IntArg(const nlohmann::json& args, const char* name, int fallback) {
    auto it = args.find(name);
    // A missing argument and one of another type both give the fallback: the text "500" or the
    // number 2.5 counts as not given.
    if (it == args.end() || !it->is_number_integer()) return fallback;
    return it->get<int>();
}

std::string TextArg(const nlohmann::json& args, const char* name) {
    auto it = args.find(name);
    // An absent or non-text argument becomes an empty string, which the handlers treat as not
    // named.
    return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Uninstall removes exactly these names, so the list must match the ones Install registers. A
// command added only there would stay registered after Uninstall.
constexpr std::string_view kNames[] = {"money", "level", "goto", "upgrade", "kill_enemies", "quit", "hire"};

Scene* ActiveScene(const char* command) {
    Scene* scene = Scene::Active();
    if (!scene) Log::ErrorF("developer command ", command, ": there is no scene");
    return scene;
}

// Commands and the level's state: what would change play is refused once the level is over.
bool RefusedWhenOver(Scene& scene, const char* command) {
    if (!DeveloperCommands::IsLevelOver(scene)) return false;
    Log::ErrorF("developer command ", command,
                ": the level is over; continue or restart it first (or load a level), so nothing plays on behind "
                "the end window");
    return true;
}

}  // namespace

// Commands and the level's state.
bool DeveloperCommands::IsLevelOver(const Scene& scene) {
    // The windows are tested one by one because the UI may have either of them unset.
    if (const auto* ui = scene.FindObjectOfType<SceneUI>()) {
        if (ui->VictoryWindow() && ui->VictoryWindow()->IsShown()) return true;
        if (ui->LosingWindow() && ui->LosingWindow()->IsShown()) return true;
    }
    // Between the base's fall and the loss window the loss sequence runs: over already.
    const auto* base = scene.FindObjectOfType<PlayerBase>();
    // A scene without a base is not counted as over by this test.
    return base && base->HitPoints() <= 0;
}

bool DeveloperCommands::GoToFirstPayZone(Scene& scene) {
    const std::vector<MoneyReceiver*> zones = scene.FindObjectsOfType<MoneyReceiver>();
    if (zones.empty()) {
        Log::Error("developer command goto: this level has no pay zone; name the object to go to (\"object\")");
        return false;
    }
    const std::string& name = zones.front()->gameObject().name();
    Log::InfoF("developer command goto: no object named; going to the first pay zone, ", name);
    // The zone is handed on by its name, so this takes the same path, with the same checks and
    // messages, as a goto with a named object.
    return GoTo(scene, name);
}

bool DeveloperCommands::AddMoney(int amount) {
    // Zero is accepted and adds nothing; it is also what the money command passes when its amount
    // is missing.
    if (amount < 0) {
        Log::ErrorF("developer command money: the amount must not be negative (", amount, ")");
        return false;
    }
    ResourceHandler::AddResource(ResourceType::Money, amount, true);
    // The new balance is written out at once rather than left for a later save.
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
    // Only this kind of manager exposes its level list. With 5 levels, index 9 becomes 4; with any
    // other manager, or an empty list, the index goes on unchanged.
    if (auto* prefabs = dynamic_cast<PrefabBasedLevelManager*>(manager)) {
        const int count = static_cast<int>(prefabs->Levels().size());
        if (count > 0 && index >= count) {
            Log::InfoF("developer command level: there are ", count, " levels; loading the last, index ", count - 1);
            index = count - 1;
        }
    }
    // LoadLevel takes no index, so the wanted one has to be stored before the call. All the
    // refusals come earlier, which keeps a rejected command from changing the saved progress.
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
    // Points at the line inside the player's parameters, not at a copy, so the level read after
    // the purchase shows whether it went through.
    const Upgrade* bought = nullptr;
    if (line == "speed")
        bought = &parameters.SpeedLine();
    else if (line == "capacity")
        bought = &parameters.CapacityLine();
    else if (line == "damage")
        bought = &parameters.DamageLine();
    // A missing "line" argument arrives here as an empty name and is refused too.
    if (!bought) {
        Log::ErrorF("developer command upgrade: no upgrade line '", line, "' (speed, capacity or damage)");
        return false;
    }
    // The upgrades panel will refuse these; the command says why instead of buying past them.
    if (!bought->CanValueBeUpgraded()) {
        Log::ErrorF("developer command upgrade: ", line, " is at its last level");
        return false;
    }
    // The upgrade calls are not asked for a result, so the level is remembered and compared. If it
    // was 2 and is still 2 afterwards, the purchase did not happen; the last-level case was ruled
    // out above, so the message gives the cost.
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

// Assistants: hiring by the assistant's object name, paid as at the upgrade station.
bool DeveloperCommands::Hire(Scene& scene, std::string_view assistantName) {
    // The search goes by the name of the object that carries the upgrade, and the match must be
    // exact.
    AssistantUpgrade* upgrade = scene.FindObjectOfType<AssistantUpgrade>(
        [&](const AssistantUpgrade& u) { return u.gameObject().name() == assistantName; });
    if (!upgrade) {
        Log::ErrorF("developer command hire: no assistant is named '", assistantName, "'");
        return false;
    }
    // Tested before paying. Otherwise the check after Unlock would report success for an assistant
    // who had been hired earlier.
    if (upgrade->IsUnlocked()) {
        Log::ErrorF("developer command hire: ", assistantName, " is already hired");
        return false;
    }
    upgrade->Unlock();
    // Unlock's outcome is read from the state, as with the upgrade lines: still locked means the
    // price was not paid.
    if (!upgrade->IsUnlocked()) {
        Log::ErrorF("developer command hire: not enough money for ", assistantName, " (", upgrade->UpgradeCost(), ")");
        return false;
    }
    return true;
}

// Scripted commands: ready once the start-up has loaded the first level (a level jump before
// that would be overridden by the start-up's own load).
bool DeveloperCommands::IsReady(const Scene& scene) {
    const auto* controller = scene.FindObjectOfType<LevelManagerController>();
    const LevelManagerBase* manager = controller ? controller->Current() : nullptr;
    // A manager alone is not enough; it must also have a level built.
    return manager && manager->CurrentLevel();
}

// Developer panel: the level buttons go the way of the `level` command.
bool DeveloperCommands::StepLevel(Scene& scene, int step) {
    const auto* controller = scene.FindObjectOfType<LevelManagerController>();
    const LevelManagerBase* manager = controller ? controller->Current() : nullptr;
    if (!manager) {
        Log::Error("developer panel: there is no level manager in the scene");
        return false;
    }
    // Steps from the level being played, or from the saved index while none is built yet.
    int index = (manager->CurrentLevel() ? manager->currentLevelIndex() : Statistics::CurrentLevelIndex()) + step;
    if (const auto* prefabs = dynamic_cast<const PrefabBasedLevelManager*>(manager)) {
        const int count = static_cast<int>(prefabs->Levels().size());
        // Wraps both ways. With 5 levels, stepping back from 0 gives -1, whose remainder is -1;
        // adding 5 makes 4, the last level. Stepping on from 4 gives 5, then 0, then 5, and the
        // second remainder brings it to 0. Adding the count is needed because the remainder of a
        // negative number is negative or zero in C++.
        if (count > 0) index = ((index % count) + count) % count;
    }
    // Without a known level count the index is not wrapped, so a step below 0 reaches LoadLevel
    // negative and is refused there.
    return LoadLevel(scene, index);
}

void DeveloperCommands::Install(std::function<void()> quit) {
    // Needs no scene and is not refused after the level's end: it changes only the wallet.
    DevCommands::Set("money", [](const nlohmann::json& args) { AddMoney(IntArg(args, "amount", 0)); },
                     "Add money to the wallet and save it", {{"amount", false, "500", 0}});
    DevCommands::Set("level",
                     [](const nlohmann::json& args) {
                         // Has no test for a finished level, since loading another level is one of
                         // the ways out of that state.
                         if (Scene* scene = ActiveScene("level")) LoadLevel(*scene, IntArg(args, "index", 0));
                     },
                     "Load the level with this index", {{"index", false, "0", 0}});
    // No name is found in every level: left out, the target is the level's first pay zone.
    DevCommands::Set("goto",
                     [](const nlohmann::json& args) {
                         const std::string object = TextArg(args, "object");
                         Scene* scene = ActiveScene("goto");
                         // The scene is tested first because RefusedWhenOver takes a reference;
                         // ActiveScene has already logged a missing one.
                         if (!scene || RefusedWhenOver(*scene, "goto")) return;
                         if (object.empty())
                             GoToFirstPayZone(*scene);
                         else
                             GoTo(*scene, object);
                     },
                     "Put the character on the named object (left empty: the level's first pay zone)",
                     {{"object", true, ""}});
    DevCommands::Set("upgrade",
                     [](const nlohmann::json& args) {
                         Scene* scene = ActiveScene("upgrade");
                         if (scene && !RefusedWhenOver(*scene, "upgrade")) BuyUpgrade(*scene, TextArg(args, "line"));
                     },
                     "Buy the next level of an upgrade line (speed, capacity, damage) with the wallet's money",
                     {{"line", true, "speed"}});
    DevCommands::Set("hire",
                     [](const nlohmann::json& args) {
                         const std::string name = TextArg(args, "assistant");
                         // Unlike goto, hiring has no default target, as it spends money.
                         if (name.empty()) {
                             Log::Error("developer command hire: name the assistant to hire (\"assistant\")");
                             return;
                         }
                         Scene* scene = ActiveScene("hire");
                         if (scene && !RefusedWhenOver(*scene, "hire")) Hire(*scene, name);
                     },
                     "Hire the named assistant with the wallet's money", {{"assistant", true, "Assistant"}});
    DevCommands::Set(
        "kill_enemies",
        [](const nlohmann::json&) {
            Scene* scene = ActiveScene("kill_enemies");
            if (scene && !RefusedWhenOver(*scene, "kill_enemies")) KillEnemies(*scene);
        },
        "Every living enemy takes a killing hit (refused once the level is over)");
    DevCommands::Set(
        "quit",
        [quit = std::move(quit)](const nlohmann::json&) {
            // Calling an empty std::function throws, so without a quit action the command does
            // nothing. The handler owns the function it was given, which therefore lives as long
            // as the handler does.
            if (quit) quit();
        },
        "Leave the game");
}

void DeveloperCommands::Uninstall() {
    for (std::string_view name : kNames) DevCommands::Remove(name);
}

}  // namespace sf
