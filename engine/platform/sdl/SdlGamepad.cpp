/*
 * Keeps at most one game controller open and passes its input on to a GamepadJoystick. Button
 * presses and plugging arrive through HandleEvent, while the left stick is read in Poll. The
 * instance id taken on opening ties later events to the open controller, so button and removal
 * events of another one are ignored. When the open one is unplugged, the next one found takes
 * over.
 */
#include "engine/platform/sdl/SdlGamepad.h"

#include "engine/core/Log.h"
#include "engine/input/GamepadJoystick.h"

namespace sf {

SdlGamepad::SdlGamepad() {
    _started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_started) {
        Log::InfoF("controller: no controller support (", SDL_GetError(), ")");
        return;
    }
    OpenFirst();
}

SdlGamepad::~SdlGamepad() {
    // Closed first, while the subsystem it belongs to is still running.
    Close();
    if (_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepad::OpenFirst() {
    // With a controller already open this does nothing, so plugging in a second one does not
    // replace the first.
    if (!_started || _controller) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            _controller = c;
            _id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            const char* name = SDL_GameControllerName(c);
            _name = name ? name : "a game controller";
            Log::InfoF("controller: ", _name);
            return;
        }
    }
}

void SdlGamepad::Close() {
    if (_controller) SDL_GameControllerClose(_controller);
    _controller = nullptr;
    _id = -1;
    _name.clear();
}

void SdlGamepad::HandleEvent(const SDL_Event& e, GamepadJoystick* pad) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: OpenFirst(); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (e.cdevice.which != _id) break;
            Log::InfoF("controller: ", _name, " unplugged");
            // Must come before OpenFirst, which returns at once while a controller is still set.
            Close();
            if (pad) pad->Release();  // the character stops, as when a finger lifts
            OpenFirst();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.which != _id || !pad) break;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: pad->Press(GamepadButton::A); break;
                case SDL_CONTROLLER_BUTTON_B: pad->Press(GamepadButton::B); break;
                case SDL_CONTROLLER_BUTTON_X: pad->Press(GamepadButton::X); break;
                case SDL_CONTROLLER_BUTTON_Y: pad->Press(GamepadButton::Y); break;
                default: break;
            }
            break;
        default: break;
    }
}

void SdlGamepad::Poll(GamepadJoystick& pad) const {
    if (!_controller) {
        pad.SetStick({});
        return;
    }
    auto axis = [this](SDL_GameControllerAxis a) {
        const float v = static_cast<float>(SDL_GameControllerGetAxis(_controller, a));
        // The axis runs from -32768 to 32767, so each side has its own divisor: the ends give
        // exactly -1 and 1.
        return v < 0 ? v / 32768.0f : v / 32767.0f;
    };
    // SDL's y runs down; the screen's runs up.
    pad.SetStick({axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
}

}  // namespace sf
