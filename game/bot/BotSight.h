// The autoplay player's eyes: fills a BotView from the scene. What stays put for a whole level
// (machines, pads, routes, the station, the buttons) is found once per level and then only
// read; what comes and goes (coins, cannons) is looked for again every second.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/bot/BotView.h"

namespace sf {
class Scene;
}

namespace sf {

class Bin;
class Button;
class Cannon;
class LevelManagerController;
class CannonDeployZone;
class EnemySpawner;
class Money;
class MoneyReceiver;
class MyButton;
class Player;
class PlayerBase;
class PointArrow;
class Route;
class SceneUI;
class Text;
class UpgradesPanel;

class BotSight {
public:
    void Look(const Scene& scene, BotView& view);
    /// Between two looks: the clock and where the character is now, the rest as last seen.
    void Glance(BotView& view) const;

private:
    void FindFixed(const Scene& scene);
    void FindComing(const Scene& scene);

    Ref<Player> _player;
    Ref<LevelManagerController> _levels;
    Ref<PlayerBase> _base;
    Ref<EnemySpawner> _spawner;
    Ref<SceneUI> _ui;
    Ref<UpgradesPanel> _station;
    Ref<PointArrow> _arrow;
    Ref<Bin> _bin;
    std::vector<Ref<MoneyReceiver>> _payZones;
    std::vector<Ref<CannonDeployZone>> _deployZones;
    std::vector<Ref<Route>> _routes;
    struct Labelled {
        Ref<Button> button;
        Ref<MyButton> look;
    };
    std::vector<Labelled> _buttons;
    std::vector<std::pair<Ref<Text>, const char*>> _priceLabels;
    std::vector<Ref<Money>> _coins;
    std::vector<Ref<Cannon>> _cannons;
    double _lastComingSearch = -1e9;
    int _buttonCount = 0;
};

}  // namespace sf
