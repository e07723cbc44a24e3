/*
 * Lets the player program play a GameRun and reports how its levels went. Each frame has three
 * steps in a fixed order: the session ticks the player, the run plays the frame, and the session
 * prints newly ended levels and says whether to stop. The player's records feed the printed lines,
 * the stop rule and the report. The session must finish before the run does, since finishing the
 * run destroys the scene with the script the player was given.
 */
#include "app/Autoplay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/GameRun.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/TouchSourceSystem.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/BotReport.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/PrefabBasedLevelManager.h"

namespace sf {

namespace {
// Gives 0 when there is no controller or its current manager is of another type; AfterFrame takes
// that as an unknown count.
int LevelCount(const Scene& scene) {
    const auto* controller = scene.FindObjectOfType<LevelManagerController>();
    const auto* manager = controller ? dynamic_cast<const PrefabBasedLevelManager*>(controller->Current()) : nullptr;
    return manager ? static_cast<int>(manager->Levels().size()) : 0;
}
}  // namespace

bool CheckReportPath(const std::string& path, std::string& error) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    if (existed && !std::filesystem::is_regular_file(path, ec)) {
        error = "cannot write the report " + path + ": it is not a file";
        return false;
    }
    errno = 0;
    // Append mode creates a missing file but leaves an existing report's content alone, where a
    // write mode would empty it.
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        error = "cannot write the report " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fclose(f);
    // A check only: a run that stops early leaves no empty page behind.
    if (!existed) std::filesystem::remove(path, ec);
    return true;
}

// The run must have been started with autoplay set, as that installs the script dereferenced here.
// The run is held by reference and must outlive the session.
AutoplaySession::AutoplaySession(GameRun& run, const AppOptions& options) : _run(run), _options(options) {
    auto persona = BotPersona::Named(options.autoplay);
    ScriptedTouchSource* script = run.scene().GetOrAddSystem<TouchSourceSystem>().script();
    _player = std::make_unique<AutoPlayer>(persona.value_or(BotPersona::Careful()), *script);
}

// Defined here because the header only declares AutoPlayer, and unique_ptr needs the full type to
// delete it.
AutoplaySession::~AutoplaySession() = default;

void AutoplaySession::BeforeFrame() {
    const double live = _run.scene().GetOrAddSystem<TouchSourceSystem>().lastLiveTouchTime();
    // Only a later time counts, so one touch is passed on once, before the tick that should know
    // of it.
    if (live > _lastLiveTouch) {
        _lastLiveTouch = live;
        _player->NoteLiveTouch(live);
    }
    _player->Tick(_run.scene());
}

bool AutoplaySession::AfterFrame() {
    const auto& records = _player->records();
    for (; _printed < records.size(); ++_printed) {
        std::printf("%s\n", records[_printed].Line().c_str());
        std::fflush(stdout);
    }
    if (records.empty()) return false;
    // With --levels each ended level counts, lost ones included; without it, the first level not
    // won ends the run.
    if (_options.levels > 0) return static_cast<int>(records.size()) >= _options.levels;
    const BotRecord& last = records.back();
    if (last.result != BotRecord::Result::Won) return true;
    const int count = LevelCount(_run.scene());
    // With 10 levels and a start at index 7, the win at index 9 ends the run after three records.
    return count > 0 && (last.levelIndex >= count - 1 || static_cast<int>(records.size()) >= count);
}

bool AutoplaySession::Finish(std::string& error) {
    if (_options.reportPath.empty()) return true;
    std::vector<BotRecord> records = _player->records();
    // A level cut short, by --frames for example, goes into the report although no line was
    // printed for it.
    if (const BotRecord* playing = _player->current()) records.push_back(*playing);
    if (!BotReport::Write(_options.reportPath, records, error)) return false;
    std::printf("autoplay: the report is in %s\n", _options.reportPath.c_str());
    return true;
}

int RunAutoplayHeadless(const AppOptions& options) {
    Screen::SetSize(1080, 1920);
    GameRun run(options);
    if (!StartHeadless(run)) return 1;
    std::string error;
    AutoplaySession session(run, options);
    const int limit = options.frames;
    int played = 0;
    while (!run.quitRequested() && (limit < 0 || played < limit)) {
        session.BeforeFrame();
        run.Frame(1.0f / 60.0f);
        ++played;
        if (session.AfterFrame()) break;
    }
    Log::InfoF("autoplay ended after ", run.scene().frameCount(), " frames (", Time::time(), " s of game time)");
    // A failed report is remembered rather than returned at once, so the run still saves and
    // closes its files.
    const bool reported = session.Finish(error);
    std::string finishError;
    if (!run.Finish(finishError)) {
        std::fprintf(stderr, "stackfort: %s\n", finishError.c_str());
        return 1;
    }
    if (!reported) {
        std::fprintf(stderr, "stackfort: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace sf
