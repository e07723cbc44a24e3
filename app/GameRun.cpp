#include "app/GameRun.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/input/TouchSourceSystem.h"
#include "engine/nav/NavMeshBakeCache.h"
#include "engine/platform/DevCommands.h"
#include "engine/prefs/FolderLock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/render/RenderSystem.h"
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
#include "game/services/GameSounds.h"
#include "game/services/PublisherAnalytics.h"
#include "game/services/Trace.h"
#include "game/ui/DevPanel.h"

namespace sf {

namespace {
/// Frames of a headless run that has neither --frames nor a script.
constexpr int kDefaultHeadlessFrames = 600;

/// The kind of a carried item as the trace names it.
const char* ItemKind(Resource* item) {
    if (!item) return "None";
    if (item->IsBulletPack()) return "BulletPack";
    return item->IsCannon() ? "Cannon" : "Resource";
}
}  // namespace

GameRun::GameRun(const AppOptions& options) : _options(options) {
    if (_options.dataDir.empty()) _options.dataDir = DefaultDataDir();
    if (_options.contentDir.empty()) _options.contentDir = DefaultContentDir();
}

GameRun::~GameRun() {
    GameSounds::WaitLoaded();  // a start that stopped early may leave the effects being made
    Finish();
    if (_logOpened) Log::CloseFile();
}

// A script's presses go to the scene's buttons by name and, when recording, into the record.
void GameRun::UseScript(std::unique_ptr<ScriptedTouchSource> script) {
    script->SetReadyCheck([scene = _scene.get()] { return DeveloperCommands::IsReady(*scene); });
    // The scene owns the script (through its touch system), so it outlives every press.
    script->SetPressHandler([scene = _scene.get()](std::string_view name) {
        Button* button = Button::FindActiveByName(*scene, name);
        if (button) button->Press();
        return button != nullptr;
    });
    if (!_options.recordPath.empty()) {
        InputRecorder* recorder = &_scene->GetOrAddSystem<TouchSourceSystem>().recorder();
        script->SetPressObserver([recorder](const std::string& name) { recorder->RecordPress(Time::time(), name); });
    }
    _scene->GetOrAddSystem<TouchSourceSystem>().SetScript(std::move(script));
}

bool GameRun::Start(std::string& error) { return Prepare(error) && BuildScene(error); }

bool GameRun::Prepare(std::string& error) {
    // The sound effects are made, not read, and only where they can be heard: on a thread of
    // their own (6 to 7 ms of work), joined before the scene is built.
    if (!_options.headless) GameSounds::LoadInBackground();
    std::error_code ec;
    std::filesystem::create_directories(_options.dataDir, ec);
    if (ec) {
        error = "cannot create the data folder " + _options.dataDir + ": " + ec.message();
        return false;
    }
    // Data folder lock: one game per data folder, as a second one would overwrite the first one's
    // saves. A folder where no lock file can be made is read-only, and nobody saves there.
    FolderLock::Result lockResult = FolderLock::Result::Unavailable;
    std::string lockMessage;
    _folderLock = FolderLock::TryTake(_options.dataDir, lockResult, lockMessage);
    if (lockResult == FolderLock::Result::InUse) {
        error = lockMessage;
        return false;
    }
    // The log file: every line of the run, whatever the terminal shows. Opened once the folder is
    // this game's, so two games never write into one file.
    if (lockResult != FolderLock::Result::Unavailable) {
        std::string logError;
        if (Log::OpenFile(_options.dataDir + "/" + kLogFileName, kLogFileLimitBytes, logError))
            _logOpened = true;
        else
            Log::Warning("log: " + logError + "; lines go to the terminal only");
    }
    Log::InfoF(VersionLine(), ", data folder ", _options.dataDir, ", content ", _options.contentDir);
    if (lockResult == FolderLock::Result::Unavailable) Log::Warning("data folder: " + lockMessage);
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

    // Navigation bakes are kept in the data folder: a returning player's level installs its
    // mesh without baking it again (the bake, not the content, is the slow part of the start).
    NavMeshBakeCache::SetFolder(_options.dataDir + "/navcache");
    _content = std::make_unique<ContentLibrary>(_options.contentDir);
    _content->SetWatch(!_options.headless);
    // Start-up in a window: only the level played first has its navigation checked before the
    // first frame; Frame checks the others once it is shown. Headless, faults stop the start,
    // so every check runs now.
    const int firstLevel = _options.level.value_or(Statistics::CurrentLevelIndex());
    const bool loaded = _content->watching() ? _content->LoadCheckingFirst(firstLevel) : _content->Load();
    if (!loaded && !_content->watching()) {
        error = "the content in " + _options.contentDir + " has " + std::to_string(_content->faults().size()) +
                " fault(s), listed above";
        return false;
    }
    if (_options.level) Statistics::SetCurrentLevelIndex(*_options.level);
    _prepared = true;
    return true;
}

bool GameRun::BuildScene(std::string& error) {
    if (!_prepared) {
        error = "the run was not prepared";
        return false;
    }
    GameSounds::WaitLoaded();
    // Developer panel: asked for before the main scene is built, which opens it.
    if (_options.devPanel) DevPanel::SetRequested(true);

    _scene = std::make_unique<Scene>();
    _scene->MakeActive();
    AddGameSystems(*_scene);
    if (!_options.scriptPath.empty()) {
        // Input scripts: the commands are installed first so that each command line is checked
        // (name, argument types and ranges) as the script is read; bad lines were logged then.
        DeveloperCommands::Install([this] { RequestQuit(); });
        auto script = std::make_unique<ScriptedTouchSource>();
        script->SetCommandChecker([](const nlohmann::json& line, std::string& reason) {
            return DevCommands::Check(line.value("cmd", std::string()), line, reason);
        });
        if (!script->LoadFile(_options.scriptPath)) {
            error = "cannot read the input script " +
                    (script->errors().empty() ? _options.scriptPath : script->errors().front());
            return false;
        }
        script->SetCommandHandler(
            [](const nlohmann::json& line) { DevCommands::Run(line.value("cmd", std::string()), line); });
        UseScript(std::move(script));
    }
    if (!_options.autoplay.empty()) {
        // The player program writes its input as script lines while it plays: touches and
        // presses only, so no command handler is given.
        UseScript(std::make_unique<ScriptedTouchSource>());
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

void GameRun::Frame(float dt) {
    // Start-up: one waiting navigation check a frame, after the level's first frame was shown.
    if (_content->HasUncheckedLevels() && levelShown()) _content->CheckNextLevel();
    _scene->Frame(dt);
}

bool GameRun::scriptFinished() const {
    auto* touches = _scene ? _scene->GetSystem<TouchSourceSystem>() : nullptr;
    return touches && touches->script() && touches->script()->finished();
}

bool GameRun::levelShown() const { return _scene && DeveloperCommands::IsReady(*_scene); }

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

bool GameRun::Finish(std::string& error) {
    if (_finished || !_store) return true;
    DevCommands::SetRunObserver(nullptr);
    if (auto* touches = _scene ? _scene->GetSystem<TouchSourceSystem>() : nullptr) touches->recorder().Close();
    _finished = true;
    EmitSnapshot();
    DeveloperCommands::Uninstall();
    _scene.reset();
    PlayerPrefs::Save();
    PlayerPrefs::SetStore(nullptr);
    _store.reset();
    _folderLock.reset();  // after the last save
    NavMeshBakeCache::SetFolder({});
    errno = 0;
    const bool traceWritten = Trace::Close();
    const int traceErrno = errno;
    PublisherAnalytics::Close();
    if (_logOpened) Log::CloseFile();
    _logOpened = false;
    if (!traceWritten) {
        error = "the trace " + _options.tracePath + " could not be written in full" +
                (traceErrno != 0 ? std::string(": ") + std::strerror(traceErrno) : std::string());
        return false;
    }
    return true;
}

bool StartHeadless(GameRun& run) {
    std::string error;
    if (!run.Start(error)) {
        std::fprintf(stderr, "stackfort: %s\n", error.c_str());
        return false;
    }
    // Frame cost: nothing is drawn headless, so the render point gathers nothing either.
    run.scene().GetOrAddSystem<RenderSystem>().SetGathering(false);
    return true;
}

int RunHeadless(const AppOptions& options) {
    Screen::SetSize(1080, 1920);
    GameRun run(options);
    if (!StartHeadless(run)) return 1;
    std::string error;
    const bool scripted = !options.scriptPath.empty();
    const int frames = options.frames >= 0 ? options.frames : scripted ? -1 : kDefaultHeadlessFrames;
    int played = 0;
    while (!run.quitRequested() && (frames < 0 || played < frames)) {
        // The script's last line applies in the frame before this check, so that frame runs.
        if (frames < 0 && run.scriptFinished()) break;
        run.Frame(1.0f / 60.0f);
        ++played;
        if (options.firstLevelFrame && run.levelShown()) break;
    }
    Log::InfoF("headless run ended after ", run.scene().frameCount(), " frames in scene '",
               run.scene().activeSceneName(), "'");
    if (!run.Finish(error)) {
        std::fprintf(stderr, "stackfort: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace sf
