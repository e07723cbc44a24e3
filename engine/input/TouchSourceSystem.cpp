#include "engine/input/TouchSourceSystem.h"

#include "engine/core/Time.h"

namespace sf {

void TouchSourceSystem::ReleaseAll() {
    _mouse.Cancel();
    _touchScreen.CancelAll();
    _keyboard.ReleaseAll();
    _gamepad.Release();
}

void TouchSourceSystem::OnInput(float) {
    const double now = Time::time();
    const std::vector<Touch>* out = nullptr;
    if (_script && _liveTakeover) {
        // The script still plays its lines (presses included) while the live finger steers.
        const auto& scripted = _script->Step(now);
        const auto& fingers = _touchScreen.Step();
        const auto& mouse = _mouse.Step();
        out = !fingers.empty() ? &fingers : !mouse.empty() ? &mouse : nullptr;
        if (out) _lastLiveTouch = now;
        if (!out) out = &scripted;
    } else if (_script) {
        out = &_script->Step(now);
    } else {
        const auto& fingers = _touchScreen.Step();
        const auto& mouse = _mouse.Step();
        if (!fingers.empty())
            out = &fingers;
        else if (!mouse.empty())
            out = &mouse;
        const auto& stick = _gamepad.Step(out != nullptr);
        if (!out && !stick.empty()) out = &stick;
        const auto& keys = _keyboard.Step(out != nullptr);
        if (!out) out = &keys;
    }
    Input::SetTouches(*out);
    // A script plays touches only: a controller's presses are the live player's.
    for (GamepadButton b : _gamepad.TakePresses())
        if (!_script) Input::OnGamepadButton.Raise(b);
    // The keyboard finger stays at the screen centre; the pointer remains the mouse.
    if ((!_script || _liveTakeover) && (out->empty() || (*out)[0].synthetic)) Input::SetPointer(_mouse.position());
    _recorder.RecordTouches(now, *out);
}

}  // namespace sf
