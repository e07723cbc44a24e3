// The physics layers of the game's objects.
#pragma once

namespace sf {

class GameLayers {
public:
    GameLayers() = delete;

    static constexpr int kDefault = 0;
    static constexpr int kPlayer = 8;
    static constexpr int kEnemy = 9;
    static constexpr int kMoney = 10;
    static constexpr int kBuilding = 11;
};

}  // namespace sf
