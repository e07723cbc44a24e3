// Holds the three windows of the main scene and hides them all before the first frame; the
// flow controller decides which one shows when.
#pragma once

#include "engine/core/Component.h"

namespace sf {

class GameWindow;
class VictoryWindow;
class LosingWindow;

class SceneUI : public Component {
public:
    sf::GameWindow* GameWindow() const { return _gameWindow; }
    sf::VictoryWindow* VictoryWindow() const { return _victoryWindow; }
    sf::LosingWindow* LosingWindow() const { return _losingWindow; }

    /// Hides the game, victory and loss windows, in that order, with their own timings.
    void HideAll();
    /// Activates or deactivates the three windows' objects.
    void SetActiveAllWindow(bool value);

    // Authored.
    void SetWindows(sf::GameWindow* gameWindow, sf::VictoryWindow* victoryWindow, sf::LosingWindow* losingWindow) {
        _gameWindow = gameWindow;
        _victoryWindow = victoryWindow;
        _losingWindow = losingWindow;
    }

    void Start() override;

private:
    sf::GameWindow* _gameWindow = nullptr;
    sf::VictoryWindow* _victoryWindow = nullptr;
    sf::LosingWindow* _losingWindow = nullptr;
};

}  // namespace sf
