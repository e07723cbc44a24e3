#include "app/GameRun.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/input/TouchSourceSystem.h"
#include "engine/platform/DevCommands.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/cannons/Cannon.h"
#include "game/carrying/FollowingStack.h"
#include "game/carrying/Resource.h"
#include "game/economy/ResourceHandler.h"
#include "game/enemies/PlayerBase.h"
#include "game/flow/ContentLibrary.h"
#include "game/flow/DeveloperCommands.h"
#include "game/flow/GameScenes.h"
#include "game/flow/LevelManagerBase.h"
#include "game/flow/LevelManagerController.h"
#include "game/player/Player.h"
#include "game/saves/Statistics.h"
#include "game/services/PublisherAnalytics.h"
#include "game/services/Trace.h"

namespace sf {

namespace {
/// Frames of a headless run that has neither --frames nor a script.
constexpr int kDefaultHeadlessFrames = 600;

/// The kind of a carried item as the trace names it.
const char* ItemKind(Resource* item) {
    if (!item) return "None";
    if (item->IsBulletPack()) return "BulletPack";
    return item->AsCannon() ? "Cannon" : "Resource";
}
}  // namespace

GameRun::GameRun(const AppOptions& options) : _options(options) {
    if (_options.dataDir.empty()) _options.dataDir = DefaultDataDir();
    if (_options.contentDir.empty()) _options.contentDir = DefaultContentDir();
}

GameRun::~GameRun() { Finish(); }

bool GameRun::Start(std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(_options.dataDir, ec);
    if (ec) {
        error = "cannot create the data folder " + _options.dataDir + ": " + ec.message();
        return false;
    }
    StaticState::ResetAll();
    _store = std::make_unique<SqlitePreferenceStore>(_options.dataDir + "/prefs.db");
    PlayerPrefs::SetStore(_store.get());
    if (_options.resetProgress) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        Log::Info("progress reset");
    }
    if (!_options.tracePath.empty() && !Trace::Open(_options.tracePath)) {
        error = "cannot write the trace " + _options.tracePath;
        return false;
    }
    // The analytics file is the publisher's business: failing to open it never stops the game.
    PublisherAnalytics::Open(_options.dataDir);
    Random::Seed(_options.seed.value_or(static_cast<uint64_t>(std::random_device{}())));

    _content = std::make_unique<ContentLibrary>(_options.contentDir);
    _content->SetWatch(!_options.headless);
    if (!_content->Load() && !_content->watching()) {
        error = "the content in " + _options.contentDir + " has " + std::to_string(_content->faults().size()) +
                " fault(s), listed above";
        return false;
    }
    if (_options.level) Statistics::SetCurrentLevelIndex(*_options.level);

    _scene = std::make_unique<Scene>();
    _scene->MakeActive();
    AddGameSystems(*_scene);
    if (!_options.scriptPath.empty()) {
        auto script = std::make_unique<ScriptedTouchSource>();
        if (!script->LoadFile(_options.scriptPath)) {
            error = "cannot read the input script " + _options.scriptPath;
            for (const std::string& e : script->errors()) error += "\n" + e;
            return false;
        }
        for (const std::string& e : script->errors()) Log::Error(e);
        script->SetCommandHandler(
            [](const nlohmann::json& line) { DevCommands::Run(line.value("cmd", std::string()), line); });
        // The scene owns the script (through its touch system), so it outlives every press.
        script->SetPressHandler([scene = _scene.get()](std::string_view name) {
            Button* button = Button::FindActiveByName(*scene, name);
            if (button) button->Press();
            return button != nullptr;
        });
        if (!_options.recordPath.empty()) {
            InputRecorder* recorder = &_scene->GetOrAddSystem<TouchSourceSystem>().recorder();
            script->SetPressObserver(
                [recorder](const std::string& name) { recorder->RecordPress(Time::time(), name); });
        }
        _scene->GetOrAddSystem<TouchSourceSystem>().SetScript(std::move(script));
    }
    if (!_options.recordPath.empty()) {
        InputRecorder& recorder = _scene->GetOrAddSystem<TouchSourceSystem>().recorder();
        if (!recorder.Open(_options.recordPath)) {
            error = "cannot write the input recording " + _options.recordPath;
            return false;
        }
        // Developer commands (overlay buttons or script lines) are part of what was played.
        DevCommands::SetRunObserver([&recorder](std::string_view name, const nlohmann::json& args) {
            nlohmann::json line = args;
            line["cmd"] = std::string(name);
            recorder.RecordCommand(Time::time(), line);
        });
    }
    DeveloperCommands::Install([this] { RequestQuit(); });

    RegisterGameScenes(*_scene, *_content);
    _scene->LoadSceneImmediate(0);
    return true;
}

void GameRun::Frame(float dt) { _scene->Frame(dt); }

bool GameRun::scriptFinished() const {
    auto* touches = _scene ? _scene->GetSystem<TouchSourceSystem>() : nullptr;
    return touches && touches->script() && touches->script()->finished();
}

void GameRun::EmitSnapshot() {
    if (!Trace::Enabled()) return;
    nlohmann::ordered_json fields;
    fields["wallet"] = ResourceHandler::GetResourceCount(ResourceType::Money);
    const PlayerBase* base = _scene ? _scene->FindObjectOfType<PlayerBase>() : nullptr;
    fields["baseHitPoints"] = base ? nlohmann::ordered_json(base->HitPoints()) : nlohmann::ordered_json();
    fields["playerLevel"] = Statistics::PlayerLevel();
    const auto* controller = _scene ? _scene->FindObjectOfType<LevelManagerController>() : nullptr;
    const LevelManagerBase* manager = controller ? controller->Current() : nullptr;
    fields["levelIndex"] =
        manager && manager->CurrentLevel() ? manager->currentLevelIndex() : Statistics::CurrentLevelIndex();
    // The character's stack, bottom to top.
    nlohmann::ordered_json stack = nlohmann::ordered_json::array();
    if (const Player* player = _scene ? _scene->FindObjectOfType<Player>() : nullptr)
        for (int i = 0; i < player->Stack().Count(); ++i) stack.push_back(ItemKind(player->Stack().Peek(i)));
    fields["stack"] = std::move(stack);
    // The cannons in play: deployed ones and those on a stack (waiting at a machine or merged
    // away they are not in play), in order of making.
    std::vector<const Resource*> carried;
    if (_scene)
        for (const FollowingStack* s : _scene->FindObjectsOfType<FollowingStack>())
            for (int i = 0; i < s->Count(); ++i) carried.push_back(s->Peek(i));
    std::vector<const Cannon*> inPlay;
    if (_scene)
        for (const Cannon* cannon : _scene->FindObjectsOfType<Cannon>())
            if (cannon->IsDeployed() || std::find(carried.begin(), carried.end(), cannon) != carried.end())
                inPlay.push_back(cannon);
    std::stable_sort(inPlay.begin(), inPlay.end(),
                     [](const Cannon* a, const Cannon* b) { return a->TraceId() < b->TraceId(); });
    nlohmann::ordered_json cannons = nlohmann::ordered_json::array();
    for (const Cannon* cannon : inPlay) {
        nlohmann::ordered_json entry;
        entry["id"] = cannon->TraceId();
        entry["level"] = cannon->CannonLevel();
        entry["bullets"] = cannon->CurrentBulletsCount();
        entry["deployed"] = cannon->IsDeployed();
        cannons.push_back(std::move(entry));
    }
    fields["cannons"] = std::move(cannons);
    Trace::EmitJson("Snapshot", fields);
}

void GameRun::Finish() {
    if (_finished || !_store) return;
    DevCommands::SetRunObserver(nullptr);
    if (auto* touches = _scene ? _scene->GetSystem<TouchSourceSystem>() : nullptr) touches->recorder().Close();
    _finished = true;
    EmitSnapshot();
    DeveloperCommands::Uninstall();
    _scene.reset();
    PlayerPrefs::Save();
    PlayerPrefs::SetStore(nullptr);
    _store.reset();
    Trace::Close();
    PublisherAnalytics::Close();
}

int RunHeadless(const AppOptions& options) {
    Screen::SetSize(1080, 1920);
    GameRun run(options);
    std::string error;
    if (!run.Start(error)) {
        std::fprintf(stderr, "stackfort: %s\n", error.c_str());
        return 1;
    }
    const bool scripted = !options.scriptPath.empty();
    const int frames = options.frames >= 0 ? options.frames : scripted ? -1 : kDefaultHeadlessFrames;
    int played = 0;
    while (!run.quitRequested() && (frames < 0 || played < frames)) {
        // The script's last line applies in the frame before this check, so that frame runs.
        if (frames < 0 && run.scriptFinished()) break;
        run.Frame(1.0f / 60.0f);
        ++played;
    }
    Log::InfoF("headless run ended after ", run.scene().frameCount(), " frames in scene '",
               run.scene().activeSceneName(), "'");
    run.Finish();
    return 0;
}

}  // namespace sf
