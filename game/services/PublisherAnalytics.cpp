#include "game/services/PublisherAnalytics.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sf {

bool PublisherAnalytics::Open(const std::string& dataDir) {
    Close();
    _failureLogged = false;
    _path = dataDir + "/" + std::string(kFileName);
    _file = std::fopen(_path.c_str(), "a");
    if (!_file) {
        Fail("cannot open");
        return false;
    }
    return true;
}

void PublisherAnalytics::Close() {
    if (_file) std::fclose(_file);
    _file = nullptr;
}

void PublisherAnalytics::Fail(const char* what) {
    if (!_failureLogged)
        Log::ErrorF("analytics: ", what, " '", _path, "': ", std::strerror(errno), "; reports are dropped");
    _failureLogged = true;
}

void PublisherAnalytics::Report(std::string_view name, const nlohmann::ordered_json& fields,
                                const nlohmann::ordered_json& counters) {
    if (!_file) return;
    nlohmann::ordered_json line;
    line["t"] = std::round(Time::time() * 1000.0) / 1000.0;
    line["name"] = name;
    line["fields"] = fields;
    line["counters"] = counters;
    // Level names and step names may carry any bytes; bad UTF-8 is replaced, never thrown on.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text.push_back('\n');
    // One flush per report: a crash loses at most the line being written.
    if (std::fwrite(text.data(), 1, text.size(), _file) != text.size() || std::fflush(_file) != 0) {
        Fail("cannot write");
        Close();
    }
}

}  // namespace sf
