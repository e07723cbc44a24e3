/*
 * Turns the argument list into an AppOptions and works out the folders a run uses when no option
 * names them. The parser walks the list once, writes straight into the caller's struct and stops
 * at the first bad argument with a message. Rules that involve two options are checked after the
 * walk, so the order on the command line does not matter there. The folder functions keep no
 * state: they ask the environment or the executable's own place on each call, and the content and
 * font lookups both build on the installed data folder.
 */
#include "app/AppOptions.h"

#include "app/BuildInfo.h"
#include "game/bot/BotPersona.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace sf {

namespace {
// The second test demands that the whole text was used: "12x" stops at the x and fails, as do an
// empty text and a leading space or plus sign. On a number too large for T, from_chars reports an
// error and leaves out untouched.
template <typename T> bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Bad input: a whole number beyond what the option holds, said so, not called "not a number".
std::string TooLarge(const std::string& option, const std::string& value) {
    // The limit named is that of int, so this fits only options parsed into an int, not the 64-bit
    // seed.
    return option + " takes at most " + std::to_string(std::numeric_limits<int>::max()) + ", found " + value;
}
// A window smaller than this shows no game; larger than this no display has.
constexpr int kMinWindowSide = 200;
constexpr int kMaxWindowSide = 8192;
// Called after a failed parse to tell the reason: "3000000000" is all digits, so it can only have
// been too large for an int, while "-3" and "1.5" are not whole numbers here.
bool IsWholeNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}
}  // namespace

// Kept in step with the branches of ParseAppOptions by hand. The persona names also stand in the
// error text of --autoplay there.
const char* AppUsage() {
    return "usage: stackfort [options]\n"
           "  (no options)          play in a window\n"
           "  --headless            run without a window\n"
           "  --script FILE         replay recorded input\n"
           "  --trace FILE          write game events as JSON lines\n"
           "  --record FILE         record the input to replay the game exactly\n"
           "  --check-content       validate data assets and levels, then exit\n"
           "  --content DIR         read data assets and levels from DIR\n"
           "  --data-dir DIR        keep saves in DIR (default $XDG_DATA_HOME/stackfort)\n"
           "  --reset-progress      start from a fresh save\n"
           "  --seed N              seed the random numbers\n"
           "  --level N             start at level index N (0 = the tutorial, in file order); the\n"
           "                        \"LEVEL n\" on screen counts the levels played, so a fresh save\n"
           "                        shows LEVEL 1 on any index\n"
           "  --frames N            stop after N frames\n"
           "  --fps N               window frame rate target (default: the game's 60; 0 = unpaced)\n"
           "  --screenshot FILE     render, write a PNG and exit; with --frames N the picture is of\n"
           "                        frame N (a win or a loss view later in an autoplay run)\n"
           "  --first-level-frame   stop right after the first frame that shows the level\n"
           "  --pause-at N          pause the window at frame N, as P would (screenshots)\n"
           "  --window WxH          open the window at W x H (e.g. 1920x1080, each 200 to 8192), in\n"
           "                        place of where it was left; screenshots are taken at that size\n"
           "  --dev-panel           open the developer panel (F2 in the window)\n"
           "  --verbose             show every log line on the terminal, not only warnings and errors\n"
           "                        (all of them are kept in stackfort.log in the data folder)\n"
           "  --version             print the version and the build's commit, then exit\n"
           "  --autoplay [PERSONA]  a player program plays: careful (the default), greedy or idle;\n"
           "                        careful-no-hire and careful-no-level3 are careful but never\n"
           "                        hire, or never merge past level 2 (what a level needs of them)\n"
           "  --levels N            autoplay stops after N levels (default: every level once)\n"
           "  --report FILE         autoplay writes its levels' plots as one HTML page\n";
}

// The list must not hold the program's name, which would be refused as an unknown option. The
// error text must come in empty, because the number options read a filled one as a message already
// set by the value helper. After a failure the options read so far stay in o; when an option is
// repeated, the last one counts.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the argument after the option and moves the loop's index past it, so the loop
        // does not read it as an option. A leading dash is accepted, which lets "--level -1" get
        // as far as the range check and its own message.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // The name a still refers to the option itself after the index moves, so the message
            // below names the option and not its value.
            out = args[++i];
            // An empty path would quietly mean a default or the current folder.
            if (out.empty()) {
                error = a + " needs a value, not an empty text";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--check-content")
            o.checkContent = true;
        else if (a == "--reset-progress")
            o.resetProgress = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--dev-panel")
            o.devPanel = true;
        else if (a == "--first-level-frame")  // the start-up measure's end point
            o.firstLevelFrame = true;
        else if (a == "--script") {
            if (!value(o.scriptPath)) return false;
        } else if (a == "--trace") {
            if (!value(o.tracePath)) return false;
        } else if (a == "--record") {
            if (!value(o.recordPath)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath)) return false;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return false;
        } else if (a == "--autoplay") {
            // The persona is optional, so the default is set first. The next argument replaces it
            // only when it does not begin with "--": "--autoplay --headless" plays careful and
            // leaves --headless to the loop.
            o.autoplay = "careful";
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                o.autoplay = args[++i];
                if (!BotPersona::Named(o.autoplay)) {
                    error = "--autoplay takes careful, greedy, idle, careful-no-hire or careful-no-level3, found \"" +
                            o.autoplay + "\"";
                    return false;
                }
            }
        } else if (a == "--levels") {
            int n;
            if (!value(v) || !ParseNumber(v, n) || n < 1) {
                // A message from the value helper goes first. The search for a digit other than 0
                // keeps "0" and "000" out of the too-large case: they are whole numbers that did
                // fit, but fail the minimum of 1.
                error = !error.empty() ? error
                        : IsWholeNumber(v) && v.find_first_not_of('0') != std::string::npos
                            ? TooLarge(a, v)
                            : "--levels needs a count of levels (1 or more), found " + v;
                return false;
            }
            o.levels = n;
        } else if (a == "--report") {
            if (!value(o.reportPath)) return false;
        } else if (a == "--seed") {
            uint64_t n;
            // The target is unsigned, so a minus sign is refused, and the full 64-bit range is
            // accepted.
            if (!value(v) || !ParseNumber(v, n)) {
                error = error.empty() ? "--seed needs a whole number" : error;
                return false;
            }
            o.seed = n;
        } else if (a == "--level") {
            int n;
            if (!value(v) || !ParseNumber(v, n) || n < 0) {
                // Zero is valid here, so a text of digits alone that fails must have overflowed,
                // and no test for zeros is needed as in --levels.
                error = !error.empty()     ? error
                        : IsWholeNumber(v) ? TooLarge(a, v)
                                           : "--level needs a level index (0 or more)";
                return false;
            }
            o.level = n;
        } else if (a == "--frames") {
            int n;
            // 0 is a real limit, under which the headless loops play no frame at all; only the
            // default of -1 means no limit.
            if (!value(v) || !ParseNumber(v, n) || n < 0) {
                error = !error.empty()     ? error
                        : IsWholeNumber(v) ? TooLarge(a, v)
                                           : "--frames needs a count (0 or more)";
                return false;
            }
            o.frames = n;
        } else if (a == "--pause-at") {
            int n;
            if (!value(v) || !ParseNumber(v, n) || n < 1) {
                error = error.empty() ? "--pause-at needs a frame number (1 or more)" : error;
                return false;
            }
            o.pauseAtFrame = n;
        } else if (a == "--window") {
            if (!value(v)) return false;
            const size_t x = v.find('x');
            int w = 0, h = 0;
            // The missing x must be tested first: npos + 1 wraps to 0, so "1920" would otherwise
            // be read as both sides. With "1920x1080" the x is at 4, giving "1920" and "1080".
            // "1920x" fails on its empty second half and "800x600x2" on "600x2".
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide || h > kMaxWindowSide) {
                error = "--window needs a size as WIDTHxHEIGHT in pixels, each " + std::to_string(kMinWindowSide) +
                        " to " + std::to_string(kMaxWindowSide) + " (such as 1920x1080), found \"" + v + "\"";
                return false;
            }
            // Both sides are set together and only after every check, so a refused size leaves
            // neither changed.
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--fps") {  // frame pacing
            int n;
            if (!value(v) || !ParseNumber(v, n) || n < 0 || n > 1000) {
                error = error.empty() ? "--fps needs a frame rate from 0 (unpaced) to 1000" : error;
                return false;
            }
            o.fps = n;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    // Parsed level counts are at least 1 and the default is -1, so a count above 0 means the
    // option was given. Standing after the loop, this accepts "--levels 3 --autoplay" too.
    if (o.autoplay.empty() && (o.levels > 0 || !o.reportPath.empty())) {
        error = std::string(o.levels > 0 ? "--levels" : "--report") + " goes with --autoplay";
        return false;
    }
    if (!o.autoplay.empty() && (!o.scriptPath.empty())) {
        error = "--autoplay and --script do not go together: the player program writes the input";
        return false;
    }
    // A screenshot is taken at a frame count; the first level frame is not known beforehand.
    if (o.firstLevelFrame && !o.screenshotPath.empty()) {
        error = "--first-level-frame and --screenshot do not go together";
        return false;
    }
    return true;
}

// A variable that is set but empty counts as unset; otherwise an empty HOME would lead to a path
// at the root. The last fallback is relative to the current folder. Nothing is created here.
std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/stackfort";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/stackfort";
    return ".stackfort";
}

std::string InstalledDataDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // On Linux this link leads to the running executable, so the result depends neither on the
    // current folder nor on how the game was called.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // For /opt/game/bin/stackfort the first parent is /opt/game/bin and the second /opt/game,
    // which gives /opt/game/share/stackfort.
    const fs::path installed = exe.parent_path().parent_path() / "share" / "stackfort";
    return fs::is_directory(installed, ec) ? installed.string() : std::string();
}

std::string DefaultContentDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // An installed data folder without a content folder in it also falls through to the path fixed
    // at compile time, which is returned without a check that it exists.
    if (const std::string installed = InstalledDataDir(); !installed.empty()) {
        const fs::path content = fs::path(installed) / "content";
        if (fs::is_directory(content, ec)) return content.string();
    }
    return STACKFORT_CONTENT_DIR;
}

std::string InstalledFontPath() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string installed = InstalledDataDir();
    if (installed.empty()) return {};
    const fs::path font = fs::path(installed) / "fonts" / "wqy-microhei.ttc";
    // The file itself is checked, so an installation that lacks the font gives an empty path too.
    return fs::is_regular_file(font, ec) ? font.string() : std::string();
}

std::string VersionLine() { return std::string("stackfort ") + BuildVersion() + " (commit " + BuildCommit() + ")"; }

}  // namespace sf
