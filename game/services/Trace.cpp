#include "game/services/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sf {

bool Trace::Open(const std::string& path) {
    Close();
    _file = std::fopen(path.c_str(), "w");
    if (!_file) {
        Log::ErrorF("trace: cannot write '", path, "': ", std::strerror(errno));
        return false;
    }
    return true;
}

bool Trace::Close() {
    if (!_file) return true;
    // A write error stays on the stream; the last buffered lines fail only as it closes.
    const bool written = std::ferror(_file) == 0;
    const bool closed = std::fclose(_file) == 0;
    _file = nullptr;
    return written && closed;
}

void Trace::Stamp(nlohmann::ordered_json& line, const char* event) {
    // Rounded to the millisecond so equal runs give byte-equal traces.
    line["t"] = std::round(Time::time() * 1000.0) / 1000.0;
    line["frame"] = Time::frameCount();
    line["event"] = event;
}

void Trace::Write(const nlohmann::ordered_json& line) {
    std::string s = line.dump();
    s.push_back('\n');
    std::fwrite(s.data(), 1, s.size(), _file);
}

void Trace::EmitJson(const char* event, const nlohmann::ordered_json& fields) {
    if (!_file) return;
    nlohmann::ordered_json line;
    Stamp(line, event);
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    Write(line);
}

}  // namespace sf
