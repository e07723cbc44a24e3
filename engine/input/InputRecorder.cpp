/*
 * Turns the first touch, button presses and commands into JSON lines, flushing each as it is
 * written. _down tells whether the script's last touch line left the finger down; RecordTouches
 * compares it with the incoming phase and adds a missing "began" or "ended", so gestures stay
 * paired in the file. Without a successful Open the Record calls do nothing.
 */
#include "engine/input/InputRecorder.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/ReferenceScreen.h"

namespace sf {

InputRecorder::~InputRecorder() { Close(); }

bool InputRecorder::Open(const std::string& path) {
    // Closing first lets a gesture still open in the previous file get its "ended" line there.
    Close();
    _file = std::fopen(path.c_str(), "w");
    if (!_file) {
        Log::ErrorF("input recording: cannot write ", path);
        return false;
    }
    _path = path;
    _lines = 0;
    _down = false;
    return true;
}

void InputRecorder::Close() {
    if (!_file) return;
    if (_down) WriteTouch(_lastTime, "ended", nullptr);
    std::fclose(_file);
    _file = nullptr;
}

void InputRecorder::WriteLine(const char* text) {
    std::fputs(text, _file);
    std::fputc('\n', _file);
    // A crash or a killed window still leaves every line written so far.
    std::fflush(_file);
    ++_lines;
}

void InputRecorder::WriteTouch(double time, const char* phase, const Touch* touch) {
    char line[160];
    if (touch) {
        Vec2 p = ReferenceScreen::FromScreen(touch->position);
        // The keyboard mark goes only on "began", the one phase starting with 'b', because
        // ScriptedTouchSource reads it there.
        std::snprintf(line, sizeof line, "{\"t\":%.4f,\"touch\":\"%s\",\"x\":%.2f,\"y\":%.2f%s}", time, phase,
                      static_cast<double>(p.x), static_cast<double>(p.y),
                      touch->synthetic && phase[0] == 'b' ? ",\"keyboard\":true" : "");
    } else {
        std::snprintf(line, sizeof line, "{\"t\":%.4f,\"touch\":\"%s\"}", time, phase);
    }
    WriteLine(line);
    _down = phase[0] != 'e';
}

void InputRecorder::RecordTouches(double time, const std::vector<Touch>& touches) {
    if (!_file) return;
    _lastTime = time;
    if (touches.empty()) {
        // The source dropped the finger without an Ended frame.
        if (_down) WriteTouch(time, "ended", nullptr);
        return;
    }
    const Touch& t = touches[0];
    switch (t.phase) {
        case TouchPhase::Began:
            if (_down) WriteTouch(time, "ended", nullptr);
            WriteTouch(time, "began", &t);
            break;
        // A move with no finger down in the script, as when recording starts in mid-drag, is
        // written as "began".
        case TouchPhase::Moved: WriteTouch(time, _down ? "moved" : "began", &t); break;
        case TouchPhase::Stationary:
            if (!_down) WriteTouch(time, "began", &t);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (_down) WriteTouch(time, "ended", nullptr);
            break;
    }
}

void InputRecorder::RecordPress(double time, std::string_view buttonName) {
    if (!_file) return;
    // ordered_json keeps insertion order, so "t" comes first; plain json would sort the keys.
    nlohmann::ordered_json j;
    j["t"] = time;
    j["press"] = std::string(buttonName);
    WriteLine(j.dump().c_str());
}

void InputRecorder::RecordCommand(double time, const nlohmann::json& command) {
    if (!_file) return;
    if (!command.is_object() || !command.contains("cmd")) {
        Log::Error("input recording: a command needs to be an object with \"cmd\"");
        return;
    }
    nlohmann::ordered_json j;
    j["t"] = time;
    // The frame's time replaces the command's own "t": {"t":9,"cmd":"add"} recorded at 2.5 becomes
    // {"t":2.5,"cmd":"add"}.
    for (auto it = command.begin(); it != command.end(); ++it)
        if (it.key() != "t") j[it.key()] = it.value();
    WriteLine(j.dump().c_str());
}

}  // namespace sf
