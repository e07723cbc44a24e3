// The publisher's analytics back end on desktop: every report becomes one JSON line appended to
// analytics.jsonl in the data folder. Writing never fails towards the game: a file that cannot
// be opened or written is logged once and reports are dropped from then on.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sf {

class PublisherAnalytics {
public:
    PublisherAnalytics() = delete;

    static constexpr std::string_view kFileName = "analytics.jsonl";

    /// Appends reports to `dataDir`/analytics.jsonl from now on; false (logged) when it cannot.
    static bool Open(const std::string& dataDir);
    static void Close();
    static bool IsOpen() { return _file != nullptr; }

    /// One line: {"t": game seconds, "name": ..., "fields": {...}, "counters": {...}}.
    static void Report(std::string_view name, const nlohmann::ordered_json& fields,
                       const nlohmann::ordered_json& counters);

private:
    static void Fail(const char* what);

    static inline std::FILE* _file = nullptr;
    static inline std::string _path;
    static inline bool _failureLogged = false;
};

}  // namespace sf
