// What the autoplay player sees of the game, read from the scene once a frame: the things a
// person reads off the screen (where the character, coins, machines, pads, cannons and enemies
// are, the counters, the prices, which buttons show, where the tutorial's arrow points). It
// is a copy: nothing in it reaches back into the game.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace sf {

/// Distance over the floor, height left out: what the player's eyes and hands both measure.
inline float FlatDistance(Vec3 a, Vec3 b) { return Vec2::Distance({a.x, a.z}, {b.x, b.z}); }

struct BotView {
    /// A machine with its pay zone, as the floor shows them.
    struct Shop {
        Vec3 payZone;
        Vec3 pickup;  ///< where its made items wait
        bool makesCannons = false;
        bool open = false;      ///< the pay zone's display shows
        int cost = 0;           ///< price on the pay zone
        bool hasItems = false;  ///< something waits on the output points
        bool full = false;      ///< every output point is taken
    };
    struct DeployedCannon {
        Vec3 position;
        int level = 1;
        int bullets = 0;
        int fullLoad = 10;  ///< what the bubble counts as full
        float range = 5;    ///< the disc drawn around it
    };

    double time = 0;     ///< game seconds
    int levelIndex = 0;  ///< the level on screen, as its title shows it (from 0)
    bool levelShown = false;
    bool tapToPlay = false;  ///< the tap-to-play button waits
    bool victory = false;    ///< the victory window is up
    bool loss = false;       ///< the loss window is up

    Vec3 character;
    int stackCount = 0;
    int stackCapacity = 0;
    int packsCarried = 0;
    std::vector<int> cannonsCarried;  ///< levels, bottom to top

    int wallet = 0;
    int baseHitPoints = 0;
    int wave = 0;  ///< waves started so far

    std::vector<Vec3> coins;
    std::vector<Shop> shops;
    std::vector<DeployedCannon> cannons;
    std::vector<Vec3> freeDeployZones;
    std::vector<Vec3> enemies;
    std::vector<int> enemyIds;  ///< the enemies' numbers, as their order of coming
    std::vector<std::vector<Vec3>> routes;
    /// Where enemies stand to hit the base's buildings.
    std::vector<Vec3> baseSlots;

    /// The bin, which takes whatever a courier walks in with.
    std::optional<Vec3> bin;

    bool stationOpen = false;  ///< the upgrade station takes visits
    Vec3 station;
    bool stationWindow = false;  ///< its window is up
    /// The station's rows by button name ("SpeedButton"): price, -1 when sold out.
    std::vector<std::pair<std::string, int>> prices;

    /// Names of the buttons on screen that a tap would press.
    std::vector<std::string> buttons;
    /// The tutorial's arrow, while it bobs over something.
    std::optional<Vec3> arrow;

    bool Shows(const std::string& button) const;
    int Price(const std::string& button) const;
};

}  // namespace sf
