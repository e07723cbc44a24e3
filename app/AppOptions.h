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
    /// --autoplay [careful|greedy|idle]: the player program plays (empty: no autoplay)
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
/// The content/ folder of the source tree the executable was built from, or of its install
/// (share/stackfort/content beside the executable's bin folder).
std::string DefaultContentDir();

}  // namespace sf
