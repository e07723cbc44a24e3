#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/LogFile.h"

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
// Guarded by SinkMutex, as the sink is.
LogLevel g_consoleLevel = LogLevel::Info;
std::unique_ptr<LogFile>& File() {
    static std::unique_ptr<LogFile> file;
    return file;
}
struct HeldLine {
    LogLevel level;
    std::string text;
    std::chrono::system_clock::time_point when;
};
bool g_holding = false;
std::vector<HeldLine>& Held() {
    static std::vector<HeldLine> held;
    return held;
}
void DropHeld() {
    g_holding = false;
    Held().clear();
    Held().shrink_to_fit();
}

void WriteToConsole(LogLevel level, std::string_view line) {
    if (level < g_consoleLevel) return;
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    std::fflush(out);
}
/// Where a line goes when no sink takes it: the log file, and the console from its level up.
void WriteToOutputs(LogLevel level, std::string_view line) {
    if (auto& file = File()) {
        if (!file->Write(level, line)) {
            const std::string reason = file->error();
            file.reset();
            WriteToConsole(LogLevel::Warning, "log: " + reason + "; the log file takes no more lines");
        }
    } else if (g_holding && Held().size() < Log::kHeldLines) {
        Held().push_back({level, std::string(line), std::chrono::system_clock::now()});
    }
    WriteToConsole(level, line);
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(SinkMutex());
    if (auto& sink = CurrentSink()) {
        sink(level, line);
        return;
    }
    WriteToOutputs(level, line);
}

void Log::SetConsoleLevel(LogLevel lowest) {
    std::lock_guard lock(SinkMutex());
    g_consoleLevel = lowest;
}

bool Log::OpenFile(const std::string& path, std::uintmax_t limitBytes, std::string& error) {
    std::unique_ptr<LogFile> file = LogFile::Open(path, limitBytes, error);
    std::lock_guard lock(SinkMutex());
    File() = std::move(file);
    if (File())
        for (const HeldLine& held : Held()) File()->Write(held.level, held.text, held.when);
    DropHeld();
    return File() != nullptr;
}

void Log::CloseFile() {
    std::lock_guard lock(SinkMutex());
    File().reset();
    DropHeld();
}

void Log::HoldForFile() {
    std::lock_guard lock(SinkMutex());
    g_holding = true;
}

std::string Log::FilePath() {
    std::lock_guard lock(SinkMutex());
    return File() ? File()->path() : std::string();
}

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
                WriteToOutputs(level, text);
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
