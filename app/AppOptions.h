// Command line of the stackfort executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sf {

struct AppOptions {
    bool headless = false;
    bool checkContent = false;
    bool resetProgress = false;
    bool help = false;
    bool version = false;        ///< --version: print the version and the build's commit
    bool verbose = false;        ///< --verbose: every log line on the terminal, not only warnings and errors
    bool devPanel = false;       ///< --dev-panel: open the developer panel at the start
    std::string scriptPath;      ///< --script: replay recorded input
    std::string tracePath;       ///< --trace: game events as JSON lines
    std::string recordPath;      ///< --record: write the input as a script
    std::string screenshotPath;  ///< --screenshot: render, save a PNG, exit
    std::string dataDir;         ///< --data-dir: where saves live
    std::string contentDir;      ///< --content: data assets and levels
    std::optional<uint64_t> seed;
    std::optional<int> level;  ///< --level: start at this level index
    int frames = -1;           ///< --frames: stop after this many frames (-1: until quit)
    int fps = -1;              ///< --fps: window frame rate target (-1: the game's; 0: unpaced)
    int pauseAtFrame = -1;     ///< --pause-at: the window pauses as this frame begins (-1: never)
    int windowWidth = 0;       ///< --window WxH: the window's size (0: the remembered one, or 540 x 960)
    int windowHeight = 0;
    /// --autoplay [careful|greedy|idle|careful-no-hire|careful-no-level3]: the player program plays (empty: no
    /// autoplay)
    std::string autoplay;
    int levels = -1;         ///< --levels: autoplay stops after this many levels (-1: all of them once)
    std::string reportPath;  ///< --report: the autoplay's levels as one HTML page
    /// --first-level-frame: stop right after the first frame that shows the level (start-up measure)
    bool firstLevelFrame = false;
};

/// Parses argv; on a bad argument fills `error` and returns false.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
const char* AppUsage();
/// $XDG_DATA_HOME/stackfort, or ~/.local/share/stackfort.
std::string DefaultDataDir();
/// The installed game's own files beside the executable: share/stackfort next to its bin
/// folder (/usr/bin/stackfort -> /usr/share/stackfort); empty when there is none (a build folder).
std::string InstalledDataDir();
/// The installed content (InstalledDataDir()/content), or else the content/ folder of the source
/// tree the executable was built from.
std::string DefaultContentDir();
/// The interface font installed with the game; empty when there is none (then the system's).
std::string InstalledFontPath();
/// "stackfort 0.1.0 (commit 96f0ba0ffcd0)".
std::string VersionLine();
/// The log file in the data folder, and the size past which it is moved aside to ".1".
inline constexpr const char* kLogFileName = "stackfort.log";
inline constexpr std::uintmax_t kLogFileLimitBytes = 1 << 20;

}  // namespace sf
