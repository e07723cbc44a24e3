#include "engine/platform/DevCommands.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

namespace sf {

namespace {
std::function<void(std::string_view, const nlohmann::json&)>& RunObserver() {
    static std::function<void(std::string_view, const nlohmann::json&)> observer;
    return observer;
}

std::vector<DevCommand>& Commands() {
    static std::vector<DevCommand> commands;
    return commands;
}

DevCommand* FindMutable(std::string_view name) {
    for (DevCommand& c : Commands())
        if (c.name == name) return &c;
    return nullptr;
}

const bool kRegistered = StaticState::Register([] { DevCommands::Reset(); });

}  // namespace

void DevCommands::Set(std::string_view name, DevCommandHandler handler, std::string description,
                      std::vector<DevCommandParam> params) {
    (void)kRegistered;
    DevCommand* c = FindMutable(name);
    if (!c) {
        Commands().push_back({std::string(name), std::move(description), std::move(params), std::move(handler)});
        return;
    }
    c->handler = std::move(handler);
    if (!description.empty()) c->description = std::move(description);
    if (!params.empty()) c->params = std::move(params);
}

void DevCommands::ClearHandler(std::string_view name) {
    if (DevCommand* c = FindMutable(name)) c->handler = nullptr;
}

void DevCommands::Remove(std::string_view name) {
    std::vector<DevCommand>& commands = Commands();
    std::erase_if(commands, [name](const DevCommand& c) { return c.name == name; });
}

bool DevCommands::Run(std::string_view name, const nlohmann::json& args) {
    const DevCommand* c = Find(name);
    if (!c) {
        Log::ErrorF("developer command '", name, "' does not exist");
        return false;
    }
    if (!c->handler) {
        Log::InfoF("developer command '", name, "' does nothing yet");
        return false;
    }
    nlohmann::json full = args.is_object() ? args : nlohmann::json::object();
    for (const DevCommandParam& p : c->params) {
        if (full.contains(p.name) || p.defaultValue.empty()) continue;
        if (p.text) {
            full[p.name] = p.defaultValue;
        } else {
            long long v = 0;
            auto [ptr, ec] = std::from_chars(p.defaultValue.data(), p.defaultValue.data() + p.defaultValue.size(), v);
            if (ec == std::errc()) full[p.name] = v;
        }
    }
    // Copy the handler: it may replace itself (or other commands) while it runs.
    DevCommandHandler handler = c->handler;
    if (auto& observer = RunObserver()) observer(name, full);
    handler(full);
    return true;
}

void DevCommands::SetRunObserver(std::function<void(std::string_view, const nlohmann::json&)> observer) {
    RunObserver() = std::move(observer);
}

const std::vector<DevCommand>& DevCommands::all() { return Commands(); }

const DevCommand* DevCommands::Find(std::string_view name) { return FindMutable(name); }

void DevCommands::Reset() { Commands().clear(); }

}  // namespace sf
