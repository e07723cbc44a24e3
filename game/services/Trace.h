// The trace: one JSON object a line for the game's notable events (--trace OUT), so a replay
// can be compared with the run it recorded. Costs nothing while no trace file is open.
#pragma once

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace sf {

class Trace {
public:
    /// Opens (truncates) the trace file; false with a logged error when it cannot.
    static bool Open(const std::string& path);
    /// Closes the file; false when some of the trace could not be written (a full disk).
    static bool Close();
    static bool Enabled() { return _file != nullptr; }

    /// Emit("EnemyKilled", "id", 7): key / value pairs after the event name.
    template <typename... KV> static void Emit(const char* event, const KV&... kv) {
        if (!_file) return;
        nlohmann::ordered_json line;
        Stamp(line, event);
        Fill(line, kv...);
        Write(line);
    }
    static void EmitJson(const char* event, const nlohmann::ordered_json& fields);

private:
    static void Stamp(nlohmann::ordered_json& line, const char* event);
    static void Write(const nlohmann::ordered_json& line);
    static void Fill(nlohmann::ordered_json&) {}
    template <typename V, typename... Rest>
    static void Fill(nlohmann::ordered_json& line, const char* key, const V& value, const Rest&... rest) {
        line[key] = value;
        Fill(line, rest...);
    }
    static inline std::FILE* _file = nullptr;
};

}  // namespace sf
