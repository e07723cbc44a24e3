#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace sf {

namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
// The start-up prepares the game on a second thread while the window opens: one line at a time
// reaches the sink or the console, whole. Recursive, as a sink may log or swap sinks itself.
std::recursive_mutex& SinkMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}
void WriteToConsole(LogLevel level, std::string_view line) {
    std::FILE* out = level == LogLevel::Error ? stderr : stdout;
    std::fprintf(out, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", static_cast<int>(line.size()),
                 line.data());
    std::fflush(out);
}
void Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(SinkMutex());
    if (auto& sink = CurrentSink()) {
        sink(level, line);
        return;
    }
    WriteToConsole(level, line);
}
}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() : _thread(std::this_thread::get_id()) {
    // Held until `_previous` is set, so another thread's line never finds it half made.
    std::lock_guard lock(SinkMutex());
    _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        // Another thread's line is not this capture's business: it goes where it went before.
        if (std::this_thread::get_id() != _thread) {
            if (_previous)
                _previous(level, text);
            else
                WriteToConsole(level, text);
            return;
        }
        _lines.push_back({level, std::string(text)});
    });
}
LogCapture::~LogCapture() {
    std::lock_guard lock(SinkMutex());
    Log::SetSink(std::move(_previous));
}

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
    for (auto& l : _lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::ErrorCount() const {
    int n = 0;
    for (auto& l : _lines) n += l.level == LogLevel::Error ? 1 : 0;
    return n;
}

}  // namespace sf
