// --autoplay: the player program at the controls of a run, headless (fixed frames, as fast as
// it goes) or in the window (at the window's pace, a real touch pausing it); one line per
// level played on standard output, and the --report page at the end.
#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace sf {

class AutoPlayer;
class GameRun;

class AutoplaySession {
public:
    /// Attaches a player of the options' persona to the run's input script.
    AutoplaySession(GameRun& run, const AppOptions& options);
    ~AutoplaySession();

    /// Before each frame.
    void BeforeFrame();
    /// After each frame: prints the levels that ended; true once the run has played enough
    /// (the --levels count, else every level once, or a level lost or out of time).
    bool AfterFrame();
    /// Writes the report, when one was asked for; false with `error` when it cannot.
    bool Finish(std::string& error);
    AutoPlayer& player() { return *_player; }

private:
    GameRun& _run;
    AppOptions _options;
    std::unique_ptr<AutoPlayer> _player;
    size_t _printed = 0;
    double _lastLiveTouch = -1;
};

/// Checks before anything is started that the report file can be written; false with `error`.
bool CheckReportPath(const std::string& path, std::string& error);

/// The headless autoplay run; its exit code.
int RunAutoplayHeadless(const AppOptions& options);

}  // namespace sf
