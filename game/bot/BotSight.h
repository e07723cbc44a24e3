// The autoplay player's eyes: fills a BotView from the scene. What stays put for a whole level
// (machines, pads, routes, the station) is found once per level and then only read. Coins are
// the money pool's children, read again when the pool grows; deployed cannons are looked for
// when the stack changes (only the character puts a cannon down or takes one up) and every few
// seconds besides; the buttons every few seconds and whenever their number changes.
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
class MoneyPool;
class MoneyReceiver;
class MyButton;
class Player;
class PlayerBase;
class PointArrow;
class Route;
class SceneUI;
class TargetForEnemy;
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
    void ReadCoins();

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
    std::vector<Ref<TargetForEnemy>> _slots;
    Ref<MoneyPool> _moneyPool;
    int _poolChildren = -1;  ///< the pool's children when its coins were last read
    bool _routesRead = false;
    struct Labelled {
        Ref<Button> button;
        Ref<MyButton> look;
    };
    std::vector<Labelled> _buttons;
    std::vector<std::pair<Ref<Text>, const char*>> _priceLabels;
    std::vector<Ref<Money>> _coins;
    std::vector<Ref<Cannon>> _cannons;
    double _lastComingSearch = -1e9;
    double _lastCannonSearch = -1e9;
    int _lastStackCount = -1;
    int _buttonCount = 0;
};

}  // namespace sf
