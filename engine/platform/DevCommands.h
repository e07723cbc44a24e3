// Developer commands by name: the developer overlay shows a button for each, and input
// scripts run them ({"cmd":"add","amount":5}). The engine only keeps the registry; whoever
// owns a command registers it with its description, parameters and handler.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sf {

struct DevCommandParam {
    std::string name;
    bool text = false;         ///< a string value (an object name); otherwise a whole number
    std::string defaultValue;  ///< used when the caller leaves the parameter out; empty: none
};

using DevCommandHandler = std::function<void(const nlohmann::json& args)>;

struct DevCommand {
    std::string name;
    std::string description;
    std::vector<DevCommandParam> params;
    DevCommandHandler handler;  ///< empty: listed, but does nothing
};

class DevCommands {
public:
    /// Registers a command, or supplies the handler of a registered one. For a registered
    /// command, `description` and `params` replace the registered ones when given.
    static void Set(std::string_view name, DevCommandHandler handler, std::string description = {},
                    std::vector<DevCommandParam> params = {});
    /// Takes the handler away (the command stays listed, doing nothing).
    static void ClearHandler(std::string_view name);
    /// Takes the command out of the list.
    static void Remove(std::string_view name);
    /// Runs a command with its arguments, filling parameters left out with their defaults.
    /// False when there is no such command or it has no handler.
    static bool Run(std::string_view name, const nlohmann::json& args = nlohmann::json::object());
    /// Told of every command that runs, with its full arguments (the input recorder listens).
    static void SetRunObserver(std::function<void(std::string_view name, const nlohmann::json& args)> observer);

    /// In the order they were registered.
    static const std::vector<DevCommand>& all();
    static const DevCommand* Find(std::string_view name);
    /// Empties the list.
    static void Reset();
};

}  // namespace sf
