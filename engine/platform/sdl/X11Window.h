// What SDL leaves to the program on X11: whether a window manager runs (without one a
// fullscreen request is never carried out), and surviving the window being destroyed by
// another client (xdotool, xkill, a remote desktop) instead of dying of the X error: the loss
// is noted, so the game saves and ends as on a close. Does nothing on other video drivers.
#pragma once

#include <SDL.h>

namespace sf {

class X11Window {
public:
    X11Window() = delete;

    /// Whether `window` is an X11 window (the other calls do nothing otherwise).
    static bool IsX11(SDL_Window* window);
    /// Whether a window manager (one that announces itself, as every EWMH one does) runs on
    /// the window's screen. True off X11: there the system always places windows.
    static bool HasWindowManager(SDL_Window* window);

    /// From now on X errors about `window` and a lost connection are noted, not fatal; other
    /// X errors go to the handler that was there before. Asks SDL for the raw window-system
    /// events, so that the window's destruction is seen (pass them to HandleEvent).
    static void Guard(SDL_Window* window);
    /// Waits for the X server to answer every request sent, so that errors they cause come
    /// while the guard is up (SDL puts the handler it found back before it closes the display).
    static void Sync();
    /// Stops watching (the handlers stay, passing everything on).
    static void Unguard();
    /// Notes the guarded window's destruction from a raw window-system event.
    static void HandleEvent(const SDL_Event& e);

    /// The guarded window was destroyed by someone else, or the connection to the X server broke.
    static bool IsLost();
    /// The connection to the X server broke: no further X call may be made.
    static bool IsConnectionLost();
};

}  // namespace sf
