// Publishes the frame's touches to Input at the start of every frame. On desktop a touch
// screen's fingers win over the mouse, the mouse over a game controller's stick and the stick
// over the keyboard joystick (a lower finger is lifted while a higher source acts and goes
// down again afterwards). The controller's button presses are raised after the touches.
// With a script attached the script is the only source. An open recorder writes what the
// game saw.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/input/GamepadJoystick.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/KeyboardJoystick.h"
#include "engine/input/MouseTouchSource.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/input/TouchScreenSource.h"

namespace sf {

class TouchSourceSystem : public ISceneSystem {
public:
    explicit TouchSourceSystem(Scene&) {}

    MouseTouchSource& mouse() { return _mouse; }
    TouchScreenSource& touchScreen() { return _touchScreen; }
    KeyboardJoystick& keyboard() { return _keyboard; }
    GamepadJoystick& gamepad() { return _gamepad; }
    InputRecorder& recorder() { return _recorder; }

    /// Plays `script` from the next frame on, instead of the live sources.
    void SetScript(std::unique_ptr<ScriptedTouchSource> script) { _script = std::move(script); }
    ScriptedTouchSource* script() const { return _script.get(); }
    /// With a script attached: a real finger, mouse or key still steers, and wins over the
    /// script while it is down (a person taking over from a player program).
    void SetLiveTakeover(bool on) { _liveTakeover = on; }
    /// Game time of the last frame a live source had a touch while a script was attached
    /// with takeover on; negative when none has yet.
    double lastLiveTouchTime() const { return _lastLiveTouch; }

    /// Lifts every finger, key and stick (the window lost focus, the game paused).
    void ReleaseAll();

    void OnInput(float dt) override;

private:
    MouseTouchSource _mouse;
    TouchScreenSource _touchScreen;
    KeyboardJoystick _keyboard;
    GamepadJoystick _gamepad;
    InputRecorder _recorder;
    std::unique_ptr<ScriptedTouchSource> _script;
    bool _liveTakeover = false;
    double _lastLiveTouch = -1;
};

}  // namespace sf
