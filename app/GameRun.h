// One run of the game, shared by the window and headless modes: the save store in the data
// folder, the trace and the analytics file, the seeded random numbers, the content, the input
// script and the developer commands, and the start-up scenes.
#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "engine/core/Scene.h"

namespace sf {

class ContentLibrary;
class FolderLock;
class SqlitePreferenceStore;
class ScriptedTouchSource;

class GameRun {
public:
    explicit GameRun(const AppOptions& options);
    /// Finishes the run if Finish has not been called.
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    /// Prepare, then BuildScene: the whole start on one thread (headless runs and tests).
    bool Start(std::string& error);
    /// The start's first step, which touches no scene, window or renderer, so a window may
    /// open on another thread meanwhile: the data folder and its lock, the static state reset,
    /// the save store, the trace and the analytics file, the random seed, and the content with
    /// the first level's navigation check. False with `error` when the run cannot go on.
    /// Headless, content with faults stops the start (each fault is logged); in a window the
    /// game starts and shows them, and reloads changed content files at every level load.
    bool Prepare(std::string& error);
    /// The start's second step, on the thread that runs the frames, after Prepare succeeded:
    /// the scene with the game's systems, the input script and recording, the developer
    /// commands, and the start-up scene loaded. False with `error` when it cannot.
    bool BuildScene(std::string& error);
    /// One frame; in a window, once the level has been shown, first one of the navigation
    /// checks the start left for later.
    void Frame(float dt);
    /// Writes the trace's closing snapshot, saves, and closes the trace and the analytics file;
    /// false with `error` when the trace could not be written in full.
    bool Finish(std::string& error);
    bool Finish() {
        std::string ignored;
        return Finish(ignored);
    }

    Scene& scene() { return *_scene; }
    ContentLibrary& content() { return *_content; }
    const AppOptions& options() const { return _options; }
    bool quitRequested() const { return _quit; }
    void RequestQuit() { _quit = true; }
    /// Every line of the input script has been played (false without a script).
    bool scriptFinished() const;
    /// A level is in the scene: the frame just run drew it (--first-level-frame stops there).
    bool levelShown() const;

private:
    void UseScript(std::unique_ptr<ScriptedTouchSource> script);
    void EmitSnapshot();

    AppOptions _options;
    std::unique_ptr<FolderLock> _folderLock;  // held from the start of the run to after the last save
    std::unique_ptr<SqlitePreferenceStore> _store;
    std::unique_ptr<ContentLibrary> _content;
    std::unique_ptr<Scene> _scene;
    bool _logOpened = false;  // this run opened the log file in its data folder
    bool _prepared = false;
    bool _quit = false;
    bool _finished = false;
};

/// Starts a run with no window (its error on stderr), drawing nothing; false when it cannot start.
bool StartHeadless(GameRun& run);
/// The headless mode: fixed 1/60 s frames, as many as --frames asks; without it until the game
/// quits or the script has been played (600 frames without a script).
int RunHeadless(const AppOptions& options);

}  // namespace sf
