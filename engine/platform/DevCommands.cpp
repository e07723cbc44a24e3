#include "engine/platform/DevCommands.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

namespace sf {

namespace {
std::function<void(std::string_view, const nlohmann::json&)>& RunObserver() {
    static std::function<void(std::string_view, const nlohmann::json&)> observer;
    return observer;
}

// Built on first use, so a command registered from another file's static initialiser finds the
// list ready.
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

// Commands take plain values; a script line is outside input and may nest a value as deep as
// its length allows, which a recursive walk or print of it would not survive.
constexpr int kMaxArgumentDepth = 8;
// Longest stretch of a refused value written into its message.
constexpr size_t kMaxShownBytes = 80;

// How deep containers nest in `value` (0 for a plain value), counted without recursion and no
// further than just past `limit`.
int NestingDepth(const nlohmann::json& value, int limit) {
    if (!value.is_structured()) return 0;
    struct Open {
        const nlohmann::json* container;
        nlohmann::json::const_iterator next;
    };
    std::vector<Open> open{{&value, value.cbegin()}};
    int deepest = 1;
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next == top.container->cend()) {
            open.pop_back();
            continue;
        }
        const nlohmann::json& child = *top.next++;
        if (!child.is_structured()) continue;
        open.push_back({&child, child.cbegin()});
        deepest = std::max(deepest, static_cast<int>(open.size()));
        if (deepest > limit) break;
    }
    return deepest;
}

// Text for a message: whole when short, else its start.
std::string Cut(std::string text) {
    if (text.size() <= kMaxShownBytes) return text;
    size_t cut = kMaxShownBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    text.resize(cut);
    return text + "...";
}

// A refused value as its message shows it.
std::string Shown(const nlohmann::json& value) {
    if (NestingDepth(value, kMaxArgumentDepth) > kMaxArgumentDepth)
        return Log::Concat("a value nested more than ", kMaxArgumentDepth, " deep");
    return Cut(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The callback empties the list and the last outcome, so serial counts from 0 again; the run
// observer stays set.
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
    // The installed sink holds this object's address, so a copy would not be the one it writes to.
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
    // The handler is replaced even by an empty one, but an empty description or parameter list
    // keeps the old, so a later call can supply the handler alone.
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
        reason = Log::Concat("there is no developer command '", Cut(std::string(name)), "'");
        return false;
    }
    if (!args.is_object()) return true;
    for (const auto& [key, value] : args.items()) {
        if (NestingDepth(value, kMaxArgumentDepth) <= kMaxArgumentDepth) continue;
        reason = Log::Concat("'", name, "': \"", Cut(key), "\" is nested more than ", kMaxArgumentDepth,
                             " deep; a command takes plain values");
        return false;
    }
    for (const DevCommandParam& p : c->params) {
        auto it = args.find(p.name);
        if (it == args.end()) continue;
        if (p.text) {
            if (it->is_string()) continue;
            reason = Log::Concat("'", name, "': \"", p.name, "\" must be a text, found ", Shown(*it));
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
                                 ", found ", Shown(*it));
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
        // The capture refers to outcome, so its scope must end, putting the old sink back, before
        // outcome is moved away below.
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
        Log::ErrorF("developer command '", Cut(std::string(name)), "' does not exist");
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
