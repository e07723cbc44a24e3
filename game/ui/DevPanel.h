// The in-game developer panel: the frame counter (frames since the start and the frames per
// second achieved), buttons to the previous and the next level, and the button that hides the
// whole interface. It is closed unless a developer asks for it (the window's F2 key, or
// --dev-panel); the level buttons only ask, through OnLevelStepRequested, and the game's flow
// loads the level the way the developer command does.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ScopedConnection.h"

namespace sf {

class Canvas;
class CanvasGroup;
class MyButton;
class Text;

class DevPanel : public Component {
public:
    /// Seconds of frames counted for each frames-per-second reading.
    static constexpr float kFpsInterval = 0.5f;

    /// A level button was clicked: -1 for the previous level, +1 for the next.
    Event<int> OnLevelStepRequested;

    /// The panel is wanted on screen; kept for the whole run, so a rebuilt main scene opens its
    /// panel again.
    static bool IsRequested() { return _requested; }
    /// Asks for the panel (or not) and opens (or closes) the active scene's panel at once.
    static void SetRequested(bool open);
    /// Closes the active scene's panel when it is on screen and opens it otherwise (also after
    /// the hide-all button faded it away).
    static void ToggleRequested();

    /// Open: drawn, opaque and taking input. Closed: not drawn and taking no input.
    void Open(bool open);
    /// Drawn and not faded away.
    bool IsOpen() const;

    /// The last reading, 0 before the first interval is over.
    float framesPerSecond() const { return _framesPerSecond; }
    Canvas* canvas() const { return _canvas; }
    CanvasGroup* canvasGroup() const { return _canvasGroup; }
    Text* frameCounterText() const { return _frameCounterText; }

    // Authored.
    void SetParts(Text* frameCounterText, MyButton* previousLevelButton, MyButton* nextLevelButton) {
        _frameCounterText = frameCounterText;
        _previousLevelButton = previousLevelButton;
        _nextLevelButton = nextLevelButton;
    }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void PreviousLevel() { OnLevelStepRequested.Raise(-1); }
    void NextLevel() { OnLevelStepRequested.Raise(1); }
    void RefreshText();
    static void Reset() { _requested = false; }

    static inline bool _requested = false;
    static const bool _registered;

    Canvas* _canvas = nullptr;
    CanvasGroup* _canvasGroup = nullptr;
    Text* _frameCounterText = nullptr;
    MyButton* _previousLevelButton = nullptr;
    MyButton* _nextLevelButton = nullptr;
    ScopedConnection _previousClicked;
    ScopedConnection _nextClicked;
    float _intervalTime = 0;
    int _intervalFrames = 0;
    float _framesPerSecond = 0;
};

}  // namespace sf
