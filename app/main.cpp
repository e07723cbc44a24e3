// stackfort: plays in a window, or runs headless for tests, benchmarks and the bot.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Autoplay.h"
#include "app/GameRun.h"
#include "app/WindowMain.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "game/content/CheckContent.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    sf::AppOptions options;
    std::string error;
    if (!sf::ParseAppOptions(args, options, error)) {
        std::fprintf(stderr, "stackfort: %s\n%s", error.c_str(), sf::AppUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(sf::AppUsage(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts(sf::VersionLine().c_str());
        return 0;
    }
    // A quiet terminal: the game's ordinary lines (analytics, publisher services, start-up) go to
    // the log file in the data folder only, unless asked for.
    sf::Log::SetConsoleLevel(options.verbose ? sf::LogLevel::Info : sf::LogLevel::Warning);
    // The window opens while the data folder is prepared: its lines join the log file once open.
    sf::Log::HoldForFile();
    sf::Font::SetShippedFont({sf::InstalledFontPath(), 0});
    // Bad input stops the run before anything, saves included, is touched.
    if (!options.reportPath.empty() && !sf::CheckReportPath(options.reportPath, error)) {
        std::fprintf(stderr, "stackfort: %s\n", error.c_str());
        return 2;
    }
    if (options.checkContent)
        return sf::CheckContent(options.contentDir.empty() ? sf::DefaultContentDir() : options.contentDir);
    if (options.headless) return options.autoplay.empty() ? sf::RunHeadless(options) : sf::RunAutoplayHeadless(options);
    return sf::RunWindowed(options);
}
