// Game controllers through SDL: the first one plugged in steers (its left stick, read every
// frame) and presses (A), until it is unplugged; then the next one present takes over.
// Plugging and unplugging during play is followed from SDL's device events. Start is the
// window's pause key and is handled there.
#pragma once

#include <SDL.h>

#include <string>

namespace sf {

class GamepadJoystick;

class SdlGamepad {
public:
    /// Starts SDL's controller support and opens a controller if one is there.
    SdlGamepad();
    ~SdlGamepad();
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    /// Device and button events; `pad` (may be null) receives the presses.
    void HandleEvent(const SDL_Event& e, GamepadJoystick* pad);
    /// Hands the left stick's position to `pad` (once a frame, after the events).
    void Poll(GamepadJoystick& pad) const;

    bool connected() const { return _controller != nullptr; }
    const std::string& name() const { return _name; }

private:
    void OpenFirst();
    void Close();

    SDL_GameController* _controller = nullptr;
    SDL_JoystickID _id = -1;
    std::string _name;
    bool _started = false;
};

}  // namespace sf
