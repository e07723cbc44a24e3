// The SDL window and its host offscreen: the default portrait window, SDL events turned
// into the game's touches (y up, quick clicks, focus loss, the keyboard finger), F11 and F1,
// the developer overlay's buttons, and the screenshot mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/DevCommands.h"
#include "engine/platform/sdl/WindowHost.h"

namespace sf {
namespace {

class WindowHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this when its video subsystem starts, so it has to be set before Open.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        if (!host.Open(options, error)) GTEST_SKIP() << "no window with an OpenGL 3.3 context: " << error;
        host.Attach(scene);
    }
    // googletest runs TearDown even when SetUp skipped, so Detach and Close also meet a host that
    // never opened.
    void TearDown() override {
        host.Detach(scene);
        host.Close();
    }
    /// One frame as the loop runs it.
    void Step() {
        float dt = 0;
        ASSERT_TRUE(host.BeginFrame(dt));
        scene.Frame(dt);
        host.EndFrame();
    }
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        // SDL_PushEvent copies the event into the queue and returns 1, 0 if an event filter
        // dropped it, or a negative number on error. The copy lets tests change and push the same
        // event again.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so only the member that belongs to the type is filled in. Both
        // take window coordinates with y running down.
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(host.window().handle());
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(host.window().handle());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(host.window().handle());
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        Push(e);
    }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(host.window().handle());
        e.window.event = event;
        Push(e);
    }

    WindowHostOptions options;
    WindowHost host;
    // Members are destroyed in reverse order, scene before host, so TearDown has to detach the
    // scene while both exist.
    Scene scene;
};

TEST_F(WindowHostTest, OpensAPortraitResizableHighDpiAwareWindow) {
    EXPECT_EQ(host.window().windowWidth(), 540);
    EXPECT_EQ(host.window().windowHeight(), 960);
    Uint32 flags = SDL_GetWindowFlags(host.window().handle());
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(flags & SDL_WINDOW_ALLOW_HIGHDPI);
    Step();
    EXPECT_EQ(Screen::width(), host.window().drawableWidth()) << "the game draws in drawable pixels";
    EXPECT_EQ(Screen::height(), host.window().drawableHeight());
}

TEST_F(WindowHostTest, TheLeftButtonIsTheFirstTouchWithYUp) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 100, 1);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 960 - 200, 1) << "SDL's y runs down, the game's up";
    Mouse(SDL_MOUSEMOTION, 140, 180);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // 960 - 180 = 780; the tolerance of 1 leaves room for how the flip counts the edge row.
    EXPECT_NEAR(Input::GetTouch(0).position.y, 780, 1);
    Mouse(SDL_MOUSEBUTTONUP, 140, 180);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(WindowHostTest, AClickShorterThanAFrameStillBeginsAndEnds) {
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    // Both events are queued before a single frame runs. Began has to be shown in that frame and
    // Ended kept for the next, or a game that looks once a frame would miss the press.
    Mouse(SDL_MOUSEBUTTONUP, 270, 480);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(WindowHostTest, LosingFocusLiftsTheFingerAndTellsTheGame) {
    std::vector<bool> focus;
    int key = 0;
    Application::focusChanged().Add(&key, [&](bool f) { focus.push_back(f); });
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    Step();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetTouch(0).phase == TouchPhase::Ended || Input::GetTouch(0).phase == TouchPhase::Canceled);
    // No button release was pushed, so the window has to drop the held button by itself; otherwise
    // the finger would be down again when focus returns.
    EXPECT_FALSE(host.window().mouseDown());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Step();
    Application::focusChanged().Remove(&key);
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(Input::touchCount(), 0) << "the finger stays up until pressed again";
}

TEST_F(WindowHostTest, EscapeOrPPauseAndResumeAndAPausedWindowKeepsPressesFromTheGame) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_p}) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        // The press and its release arrive in the same frame, so the release must not undo the
        // toggle.
        Key(key, true);
        Key(key, false);
        Step();
        ASSERT_TRUE(host.paused());
        float dt = 1;
        ASSERT_TRUE(host.BeginFrame(dt));
        EXPECT_EQ(dt, 0.0f) << "no time while paused";
        host.EndFrame();
        Key(SDLK_LEFT, true);  // a steering key waits for the game to play on
        Step();
        EXPECT_EQ(Input::touchCount(), 0);
        Key(SDLK_LEFT, false);
        Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);  // a click resumes, and only resumes
        Step();
        EXPECT_FALSE(host.paused());
        EXPECT_EQ(Input::touchCount(), 0) << "the click that resumed is not a touch";
        // The release belongs to the click that was kept back, so it must not reach the game as an
        // Ended touch either.
        Mouse(SDL_MOUSEBUTTONUP, 100, 100);
        Step();
        EXPECT_EQ(Input::touchCount(), 0);
    }
    Key(SDLK_p, true);
    Step();
    // The release between the two presses makes the second a fresh key press, not a repeat of one
    // held down.
    Key(SDLK_p, false);
    Key(SDLK_p, true);
    Step();
    EXPECT_FALSE(host.paused()) << "the key again plays on";
}

TEST_F(WindowHostTest, ALostFocusOrAMinimisedWindowPausesAndFocusComingBackDoesNotResume) {
    for (Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        SCOPED_TRACE(static_cast<int>(event));
        Window(event);
        Step();
        EXPECT_TRUE(host.paused());
        // Both events are sent in both rounds, so neither regaining focus nor being restored may
        // resume, whichever of the two caused the pause.
        Window(SDL_WINDOWEVENT_FOCUS_GAINED);
        Window(SDL_WINDOWEVENT_RESTORED);
        Step();
        EXPECT_TRUE(host.paused()) << "back in focus, the game waits for the player";
        SDL_Event tap{};
        tap.type = SDL_FINGERDOWN;
        // SDL gives finger positions as fractions of the window, so this is its centre whatever
        // its size.
        tap.tfinger.x = 0.5f;
        tap.tfinger.y = 0.5f;
        Push(tap);
        Step();
        EXPECT_FALSE(host.paused()) << "a tap plays on";
        EXPECT_EQ(Input::touchCount(), 0);
        tap.type = SDL_FINGERUP;
        Push(tap);
        Step();
    }
}

TEST_F(WindowHostTest, AControllersStartPausesAndPlaysOn) {
    SDL_Event start{};
    start.type = SDL_CONTROLLERBUTTONDOWN;
    start.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    start.cbutton.state = SDL_PRESSED;
    Push(start);
    Step();
    EXPECT_TRUE(host.paused());
    // The same button-down again with no button-up between: each down event toggles the pause.
    Push(start);
    Step();
    EXPECT_FALSE(host.paused());
}

TEST(WindowHostPauseTest, AScriptedRunNeverPauses) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowHostOptions o;
    o.window.width = 120;
    o.window.height = 200;
    // Set before Open, which is why this test builds its own host instead of using the fixture.
    o.pausable = false;
    WindowHost host;
    std::string error;
    if (!host.Open(o, error)) GTEST_SKIP() << "no window with an OpenGL 3.3 context: " << error;
    Scene scene;
    host.Attach(scene);
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_p}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(host.window().handle());
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = SDL_GetWindowID(host.window().handle());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    float dt = 0;
    // Both key presses and the focus loss are waiting when this frame begins, and time still has
    // to move on.
    ASSERT_TRUE(host.BeginFrame(dt));
    EXPECT_FALSE(host.paused());
    EXPECT_GT(dt, 0.0f);
    host.EndFrame();
    host.Detach(scene);
}

TEST_F(WindowHostTest, ArrowKeysHoldTheKeyboardFinger) {
    // Only the press is sent, so the key counts as held across the next frames.
    Key(SDLK_RIGHT, true);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetTouch(0).synthetic);
    // In the first frame the finger may still be at the centre, hence the slack of 1; a frame
    // later it has to be strictly right of it.
    EXPECT_GT(Input::GetTouch(0).position.x, static_cast<float>(Screen::width()) / 2.0f - 1);
    Step();
    EXPECT_GT(Input::GetTouch(0).position.x, static_cast<float>(Screen::width()) / 2.0f)
        << "held to the right of the centre";
    Key(SDLK_RIGHT, false);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(WindowHostTest, F11TogglesFullscreenAndF1TheOverlay) {
    Key(SDLK_F11, true);
    Key(SDLK_F11, false);
    Step();
    EXPECT_TRUE(host.window().fullscreen());
    Key(SDLK_F11, true);
    Key(SDLK_F11, false);
    Step();
    EXPECT_FALSE(host.window().fullscreen());

    EXPECT_FALSE(host.overlay().visible());
    Key(SDLK_F1, true);
    Key(SDLK_F1, false);
    Step();
    EXPECT_TRUE(host.overlay().visible());
    // The overlay lists whatever is registered, with a field for each parameter.
    DevCommands::Reset();
    DevCommands::Set("add", [](const nlohmann::json&) {}, "Adds an amount", {{"amount", false, "500"}});
    DevCommands::Set("jump", nullptr, "Jumps to an object", {{"target", true, ""}});
    Step();  // draws the overlay: must leave the game's draw count alone
    // The scene draws nothing, so any count above zero would come from the overlay.
    EXPECT_EQ(host.renderer().stats().drawCalls, 0);
    DevCommands::Reset();
}

TEST_F(WindowHostTest, OverlayButtonsRunTheRegisteredCommands) {
    DevCommands::Reset();
    EXPECT_FALSE(host.overlay().Press("add")) << "not registered: nothing happens";
    DevCommands::Set("add", nullptr, "Adds an amount", {{"amount", false, "500"}});
    EXPECT_FALSE(host.overlay().Press("add")) << "no handler yet: nothing happens";
    int added = 0;
    // This Set gives no parameters and so leaves the registered ones, which is where the 500 comes
    // from. The handler needs a number, as get<int> throws on a string.
    DevCommands::Set("add", [&](const nlohmann::json& a) { added += a["amount"].get<int>(); });
    EXPECT_TRUE(host.overlay().Press("add"));
    EXPECT_EQ(added, 500) << "the button sends the parameter's default";
    EXPECT_EQ(host.overlay().lastCommand(), "add");
    DevCommands::Reset();
}

TEST(WindowHostScreenshotTest, RendersTheAskedFramesAtAFixedStepThenWritesThePng) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto path = std::filesystem::temp_directory_path() / "stackfort_host_shot.png";
    // A picture left by an earlier run would make the exists check below pass by itself.
    std::filesystem::remove(path);
    WindowHostOptions o;
    o.window.width = 120;
    o.window.height = 200;
    o.screenshotPath = path.string();
    o.screenshotFrames = 3;
    WindowHost host;
    std::string error;
    if (!host.Open(o, error)) GTEST_SKIP() << "no window with an OpenGL 3.3 context: " << error;
    Scene scene;
    host.Attach(scene);
    float dt = 0;
    int frames = 0;
    // BeginFrame returns false once the asked frames are done, which ends the loop. Until then dt
    // is the fixed 1/60 s and not the real elapsed time, so the picture does not depend on the
    // machine's speed.
    while (host.BeginFrame(dt)) {
        EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
        scene.Frame(dt);
        host.EndFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(host.screenshotWritten());
    EXPECT_TRUE(std::filesystem::exists(path));
    host.Detach(scene);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace sf
