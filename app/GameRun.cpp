#include "app/GameRun.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/flow/GameScenes.h"

namespace sf {

GameRun::GameRun(const AppOptions& options) : _options(options) {
    if (_options.dataDir.empty()) _options.dataDir = DefaultDataDir();
}

GameRun::~GameRun() {
    _scene.reset();
    if (_store) {
        PlayerPrefs::Save();
        PlayerPrefs::SetStore(nullptr);
    }
}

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
    Random::Seed(_options.seed.value_or(static_cast<uint64_t>(std::random_device{}())));
    _scene = std::make_unique<Scene>();
    RegisterGameScenes(*_scene);
    _scene->LoadSceneImmediate(0);
    return true;
}

void GameRun::Frame(float dt) { _scene->Frame(dt); }

int RunHeadless(const AppOptions& options) {
    Screen::SetSize(1080, 1920);
    GameRun run(options);
    std::string error;
    if (!run.Start(error)) {
        std::fprintf(stderr, "stackfort: %s\n", error.c_str());
        return 1;
    }
    const int frames = options.frames < 0 ? 600 : options.frames;
    for (int i = 0; i < frames && !run.quitRequested(); ++i) run.Frame(1.0f / 60.0f);
    Log::InfoF("headless run ended after ", run.scene().frameCount(), " frames in scene '",
               run.scene().activeSceneName(), "'");
    return 0;
}

}  // namespace sf
