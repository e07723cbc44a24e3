// Developer commands by name: the developer overlay shows a button for each, and input
// scripts run them ({"cmd":"money","amount":500}). The engine lists the game's commands
// with their parameters; each does nothing until the game supplies its handler.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sf {

struct DevCommandParam {
    std::string name;
    bool text = false;          ///< a string value (an object name); otherwise a whole number
    std::string defaultValue;   ///< used when the caller leaves the parameter out
};

using DevCommandHandler = std::function<void(const nlohmann::json& args)>;

struct DevCommand {
    std::string name;
    std::string description;
    std::vector<DevCommandParam> params;
    DevCommandHandler handler;  ///< empty until the game supplies it
};

class DevCommands {
public:
    /// Supplies the handler of a listed command, or adds a new command with these parameters.
    /// For a listed command, `description` and `params` replace the listed ones when given.
    static void Set(std::string_view name, DevCommandHandler handler, std::string description = {},
                    std::vector<DevCommandParam> params = {});
    /// Takes the handler away (a listed command stays listed, doing nothing).
    static void ClearHandler(std::string_view name);
    /// Runs a command with its arguments, filling parameters left out with their defaults.
    /// False when there is no such command or it has no handler yet.
    static bool Run(std::string_view name, const nlohmann::json& args = nlohmann::json::object());
    /// Told of every command that runs, with its full arguments (the input recorder listens).
    static void SetRunObserver(std::function<void(std::string_view name, const nlohmann::json& args)> observer);

    static const std::vector<DevCommand>& all();
    static const DevCommand* Find(std::string_view name);
    /// Back to the game's list with no handlers.
    static void Reset();
};

}  // namespace sf
