#include "engine/platform/sdl/X11Window.h"

#include <SDL_syswm.h>

#include "engine/core/Log.h"

#if defined(SDL_VIDEO_DRIVER_X11) && defined(SF_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define SF_X11 1
#endif

namespace sf {

namespace {

#if SF_X11
// Xlib's handlers are process-wide plain functions, so the state they touch is too.
struct Guarded {
    Display* display = nullptr;
    ::Window window = 0;
    bool watching = false;
    bool lost = false;
    bool connectionLost = false;
    XErrorHandler previous = nullptr;
    bool installed = false;
};
Guarded& State() {
    static Guarded state;
    return state;
}

int OnError(Display* display, XErrorEvent* error) {
    Guarded& s = State();
    if (s.watching && display == s.display) {
        // Once the window is gone, requests already on their way fail on it (and on the GL
        // drawable that is the same id): expected, so quiet.
        if (error->resourceid == s.window || s.lost) {
            if (!s.lost) Log::Error("window: the window was destroyed by another program; saving and closing");
            s.lost = true;
            return 0;
        }
    }
    return s.previous ? s.previous(display, error) : 0;
}

int OnIoError(Display*) {
    Guarded& s = State();
    if (!s.connectionLost) Log::Error("window: the connection to the X server was lost; saving and closing");
    s.lost = s.connectionLost = true;
    return 0;
}

// Returning from here leaves the display dead (every later call returns at once) instead of
// ending the process, so the game can still save.
void OnIoErrorExit(Display*, void*) { OnIoError(nullptr); }

bool X11Of(SDL_Window* window, SDL_SysWMinfo& info) {
    if (!window) return false;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}
#endif

}  // namespace

bool X11Window::IsX11(SDL_Window* window) {
#if SF_X11
    SDL_SysWMinfo info;
    return X11Of(window, info);
#else
    (void)window;
    return false;
#endif
}

bool X11Window::HasWindowManager(SDL_Window* window) {
#if SF_X11
    SDL_SysWMinfo info;
    if (!X11Of(window, info)) return true;
    Display* display = info.info.x11.display;
    if (State().connectionLost) return false;
    // An EWMH window manager keeps a check window named on the root window, and names itself
    // on that window again (a stale property from one that quit points nowhere).
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    auto readCheck = [&](::Window on, ::Window& out) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool ok = XGetWindowProperty(display, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                                           &data) == Success &&
                        type == XA_WINDOW && format == 32 && count == 1 && data;
        if (ok) out = *reinterpret_cast<::Window*>(data);
        if (data) XFree(data);
        return ok;
    };
    ::Window child = 0, again = 0;
    if (!readCheck(DefaultRootWindow(display), child)) return false;
    // The check window may be gone: asking it is an error, which must not end the game.
    XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const bool alive = readCheck(child, again) && again == child;
    XSync(display, False);
    XSetErrorHandler(before);
    return alive;
#else
    (void)window;
    return true;
#endif
}

void X11Window::Guard(SDL_Window* window) {
#if SF_X11
    SDL_SysWMinfo info;
    if (!X11Of(window, info)) return;
    Guarded& s = State();
    s.display = info.info.x11.display;
    s.window = info.info.x11.window;
    s.lost = s.connectionLost = false;
    s.watching = true;
    if (!s.installed) {
        s.previous = XSetErrorHandler(&OnError);
        XSetIOErrorHandler(&OnIoError);
        s.installed = true;
    }
    XSetIOErrorExitHandler(s.display, &OnIoErrorExit, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
    (void)window;
#endif
}

void X11Window::Sync() {
#if SF_X11
    Guarded& s = State();
    if (s.watching && !s.connectionLost && s.display) XSync(s.display, False);
#endif
}

void X11Window::Unguard() {
#if SF_X11
    State().watching = false;
#endif
}

void X11Window::HandleEvent(const SDL_Event& e) {
#if SF_X11
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    Guarded& s = State();
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (s.watching && x.type == DestroyNotify && x.xdestroywindow.window == s.window) {
        if (!s.lost) Log::Error("window: the window was destroyed by another program; saving and closing");
        s.lost = true;
    }
#else
    (void)e;
#endif
}

bool X11Window::IsLost() {
#if SF_X11
    return State().watching && State().lost;
#else
    return false;
#endif
}

bool X11Window::IsConnectionLost() {
#if SF_X11
    return State().connectionLost;
#else
    return false;
#endif
}

}  // namespace sf
