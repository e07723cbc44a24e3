// Writes the input of a game as an input script (JSON lines), so that a headless run can
// replay it: the first finger's began / moved / ended with positions in reference-screen
// pixels (1080 x 1920, y up), presses of named buttons and developer commands, each with the
// game time `t` of the frame it happened in. Frames where the finger rests write nothing.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/Input.h"

namespace sf {

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Starts a new script file (replacing one that is there); logs and returns false if it
    /// cannot be written.
    bool Open(const std::string& path);
    /// Ends an open gesture with an "ended" line and closes the file.
    void Close();
    bool IsOpen() const { return _file != nullptr; }
    const std::string& path() const { return _path; }
    int lineCount() const { return _lines; }

    /// The frame's touches as the game saw them; only the first finger is written.
    void RecordTouches(double time, const std::vector<Touch>& touches);
    /// {"t":..,"press":"name"}
    void RecordPress(double time, std::string_view buttonName);
    /// `command` is an object with "cmd" and its fields; "t" is added in front.
    void RecordCommand(double time, const nlohmann::json& command);

private:
    void WriteTouch(double time, const char* phase, const Touch* touch);
    void WriteLine(const char* text);

    std::FILE* _file = nullptr;
    std::string _path;
    double _lastTime = 0;
    int _lines = 0;
    bool _down = false;
};

}  // namespace sf
