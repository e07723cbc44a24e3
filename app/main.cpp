// stackfort: plays in a window, or runs headless for tests, benchmarks and the bot.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Autoplay.h"
#include "app/GameRun.h"
#include "app/WindowMain.h"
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
