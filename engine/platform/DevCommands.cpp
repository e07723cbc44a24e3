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

DevCommandOutcome& Outcome() {
    static DevCommandOutcome outcome;
    return outcome;
}

const bool kRegistered = StaticState::Register([] {
    DevCommands::Reset();
    Outcome() = {};
});

/// Keeps the lines logged while it lives in the outcome, and still passes them on to where
/// they went before (the console, or a test's capture).
class OutcomeCapture {
public:
    explicit OutcomeCapture(DevCommandOutcome& outcome) : _outcome(outcome) {
        _previous = Log::SetSink([this](LogLevel level, std::string_view text) { Keep(level, text); });
    }
    ~OutcomeCapture() { Log::SetSink(std::move(_previous)); }
    OutcomeCapture(const OutcomeCapture&) = delete;
    OutcomeCapture& operator=(const OutcomeCapture&) = delete;

private:
    void Keep(LogLevel level, std::string_view text) {
        (level == LogLevel::Error ? _outcome.errors : _outcome.notes).emplace_back(text);
        // Written through the previous sink, then this one is put back.
        Log::Sink mine = Log::SetSink(std::move(_previous));
        Log::Write(level, text);
        _previous = Log::SetSink(std::move(mine));
    }
    DevCommandOutcome& _outcome;
    Log::Sink _previous;
};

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

bool DevCommands::Check(std::string_view name, const nlohmann::json& args, std::string& reason) {
    const DevCommand* c = Find(name);
    if (!c) {
        reason = Log::Concat("there is no developer command '", name, "'");
        return false;
    }
    if (!args.is_object()) return true;
    for (const DevCommandParam& p : c->params) {
        auto it = args.find(p.name);
        if (it == args.end()) continue;
        if (p.text) {
            if (it->is_string()) continue;
            reason = Log::Concat("'", name, "': \"", p.name, "\" must be a text, found ", it->dump());
            return false;
        }
        // Read exactly: a value that does not fit is refused, never wrapped or cut.
        bool inRange = false;
        if (it->is_number_integer()) {
            if (it->is_number_unsigned()) {
                const uint64_t v = it->get<uint64_t>();
                inRange = v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) &&
                          static_cast<int64_t>(v) >= p.min && static_cast<int64_t>(v) <= p.max;
            } else {
                const int64_t v = it->get<int64_t>();
                inRange = v >= p.min && v <= p.max;
            }
        }
        if (!inRange) {
            reason = Log::Concat("'", name, "': \"", p.name, "\" must be a whole number from ", p.min, " to ", p.max,
                                 ", found ", it->dump());
            return false;
        }
    }
    return true;
}

bool DevCommands::Run(std::string_view name, const nlohmann::json& args) {
    DevCommandOutcome outcome;
    outcome.command = std::string(name);
    outcome.serial = Outcome().serial + 1;
    bool ran = false;
    {
        OutcomeCapture capture(outcome);
        ran = RunCaptured(name, args);
    }
    outcome.ran = ran;
    Outcome() = std::move(outcome);
    return ran;
}

const DevCommandOutcome& DevCommands::lastOutcome() { return Outcome(); }

bool DevCommands::RunCaptured(std::string_view name, const nlohmann::json& args) {
    const DevCommand* c = Find(name);
    if (!c) {
        Log::ErrorF("developer command '", name, "' does not exist");
        return false;
    }
    if (std::string reason; !Check(name, args, reason)) {
        Log::ErrorF("developer command ", reason);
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
