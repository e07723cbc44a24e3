// Builders of the scene's windows: the game window (level text, progress and hit-point bars,
// restart, settings and tap-to-play), the victory window, the loss window, and the SceneUI
// that holds all three, each window on its own screen canvas. Buttons are named after the
// fields that hold them ("TapToPlayButton", "RestartButton", "ContinueButton", ...).
#pragma once

#include "engine/core/Scene.h"

namespace sf {

class GameObject;
class GameWindow;
class LosingWindow;
class SceneUI;
class VictoryWindow;

class WindowTemplates {
public:
    WindowTemplates() = delete;

    /// When and how fast a window shows and hides.
    struct Timing {
        float showDelay = 0;           ///< seconds
        float fadeInDuration = 0.3f;   ///< seconds
        float fadeOutDuration = 0.2f;  ///< seconds
    };
    struct Settings {
        Timing game{0, 0.3f, 0.2f};
        Timing victory{0.5f, 0.4f, 0.2f};
        Timing losing{0.5f, 0.4f, 0.2f};
        float hideLevelTextInterval = 2.0f;  ///< seconds the level text stays after play starts
        int firstSortingOrder = 10;          ///< game window; victory and loss draw above it
    };

    /// A root "SceneUI" with the three windows under it.
    static Template SceneUITemplate(const Settings& settings);
    static Template SceneUITemplate();

    /// Each builds its window into a fresh object `obj` (the window's canvas root).
    static sf::GameWindow* BuildGameWindow(GameObject& obj, const Timing& timing, float hideLevelTextInterval,
                                           int sortingOrder);
    static sf::VictoryWindow* BuildVictoryWindow(GameObject& obj, const Timing& timing, int sortingOrder);
    static sf::LosingWindow* BuildLosingWindow(GameObject& obj, const Timing& timing, int sortingOrder);
};

}  // namespace sf
