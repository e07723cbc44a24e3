// One run of the game, shared by the window and headless modes: the save store in the data
// folder, the seeded random numbers, the start-up scenes.
#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "engine/core/Scene.h"

namespace sf {

class SqlitePreferenceStore;

class GameRun {
public:
    explicit GameRun(const AppOptions& options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    /// Opens the save store and loads the start-up scene; false with `error` when it cannot.
    bool Start(std::string& error);
    void Frame(float dt);
    Scene& scene() { return *_scene; }
    const AppOptions& options() const { return _options; }
    bool quitRequested() const { return _quit; }
    void RequestQuit() { _quit = true; }

private:
    AppOptions _options;
    std::unique_ptr<SqlitePreferenceStore> _store;
    std::unique_ptr<Scene> _scene;
    bool _quit = false;
};

/// The headless mode: fixed 1/60 s frames, as many as asked (or until the game quits).
int RunHeadless(const AppOptions& options);

}  // namespace sf
