// Developer commands by name: the developer overlay shows a button for each, and input
// scripts run them ({"cmd":"add","amount":5}). The engine only keeps the registry; whoever
// owns a command registers it with its description, parameters and handler.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sf {

struct DevCommandParam {
    std::string name;
    bool text = false;                                  ///< a string value (an object name); otherwise a whole number
    std::string defaultValue;                           ///< used when the caller leaves the parameter out; empty: none
    int64_t min = std::numeric_limits<int32_t>::min();  ///< a whole number's least value
    int64_t max = std::numeric_limits<int32_t>::max();  ///< a whole number's greatest value
};

using DevCommandHandler = std::function<void(const nlohmann::json& args)>;

/// What the last command run said: the overlay shows it beside the buttons, since its
/// console may not be in sight.
struct DevCommandOutcome {
    std::string command;
    bool ran = false;                 ///< it was found, its arguments passed and its handler ran
    std::vector<std::string> errors;  ///< error lines logged while it was asked for and ran
    std::vector<std::string> notes;   ///< ordinary and warning lines logged meanwhile
    int serial = 0;                   ///< counts runs, so a repeat of the same outcome is told apart
    bool succeeded() const { return ran && errors.empty(); }
};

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
    /// Whether a command of that name exists and the arguments it is given have the declared
    /// types and ranges (a parameter left out is fine: its default is used); false with a
    /// reason ("\"amount\" must be a whole number from 0 to 2147483647, found \"lots\"").
    static bool Check(std::string_view name, const nlohmann::json& args, std::string& reason);
    /// Runs a command with its arguments, filling parameters left out with their defaults.
    /// False, with an error logged, when there is no such command, it has no handler or its
    /// arguments fail Check.
    static bool Run(std::string_view name, const nlohmann::json& args = nlohmann::json::object());
    /// The outcome of the last Run (empty before the first).
    static const DevCommandOutcome& lastOutcome();
    /// Told of every command that runs, with its full arguments (the input recorder listens).
    static void SetRunObserver(std::function<void(std::string_view name, const nlohmann::json& args)> observer);

    /// In the order they were registered.
    static const std::vector<DevCommand>& all();
    static const DevCommand* Find(std::string_view name);
    /// Empties the list.
    static void Reset();

private:
    /// Run, without keeping the outcome.
    static bool RunCaptured(std::string_view name, const nlohmann::json& args);
};

}  // namespace sf
