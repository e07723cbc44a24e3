// Fuzzes the input-script parser and player: any text is read as a script and played to its
// end, its command lines run through the game's developer commands (with no scene, so only
// their argument checks and the wallet run). Bad lines must be reported, never a crash or a hang.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/platform/DevCommands.h"
#include "game/flow/DeveloperCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool kQuiet = [] {
        sf::Log::SetSink([](sf::LogLevel, std::string_view) {});
        return true;
    }();
    (void)kQuiet;
    sf::StaticState::ResetAll();
    sf::DeveloperCommands::Install(nullptr);

    sf::ScriptedTouchSource script;
    script.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.jsonl");
    script.SetCommandHandler([](const nlohmann::json& line) { sf::DevCommands::Run(line.value("cmd", ""), line); });
    script.SetPressHandler([](std::string_view) { return false; });
    // Each step applies at least one line, so this plays the whole script.
    const int lines = script.lineCount();
    for (int i = 0; i <= lines && !script.finished(); ++i) script.Step(script.duration());
    if (!script.finished()) __builtin_trap();
    sf::DeveloperCommands::Uninstall();
    return 0;
}
