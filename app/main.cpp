// stackfort: plays in a window, or runs headless for tests, benchmarks and the bot.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameRun.h"
#include "app/WindowMain.h"
#include "game/content/CheckContent.h"

// Parses the arguments after the program name, then takes the first path that applies: bad
// arguments exit with 2, help with 0, and the other paths with their own result.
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
    // Tested before headless, so the check wins when both options are set.
    if (options.checkContent)
        return sf::CheckContent(options.contentDir.empty() ? sf::DefaultContentDir() : options.contentDir);
    if (options.headless) return sf::RunHeadless(options);
    return sf::RunWindowed(options);
}
