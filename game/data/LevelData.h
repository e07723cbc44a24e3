// One level file (levels/NN-name.json) as loaded: everything the level builder needs to create
// the level's objects. Ground points are (x, 0, z) on the floor, whose centre is the origin.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace sf {

struct LevelData {
    /// Names of the waypoint types in value order (NoType 0, StartPoint 1, MiddlePoint 2, EndPoint 3).
    static constexpr std::array<std::string_view, 4> kWayPointTypeNames = {"NoType", "StartPoint", "MiddlePoint",
                                                                           "EndPoint"};

    std::string file;  ///< relative to the content folder: "levels/01-first.json"
    int number = 0;    ///< the NN of the file name; the list is in this order
    std::string name;  ///< the file name's part after "NN-"

    struct Map {
        float width = 40;  ///< along x, units
        float depth = 40;  ///< along z, units
        Color floor = Color::Hex(0x7fb069);
    };
    Map map;

    struct Obstacle {
        Vec3 position;       ///< ground point of the box's centre
        Vec3 size{1, 1, 1};  ///< units
        float rotation = 0;  ///< degrees about the vertical
        Color color = Color::Hex(0x8a8f98);
    };
    std::vector<Obstacle> obstacles;

    struct AttackSlot {
        Vec3 position;  ///< ground point where the attacking enemy stands; it faces the building
    };
    struct Building {
        std::string name;         ///< scene object name
        Vec3 position;            ///< ground point of the centre
        Vec3 size{4, 3, 4};       ///< units
        float rotation = 0;       ///< degrees about the vertical
        int32_t hitPoints = 300;  ///< the building's own hit points (its looks), not the base's
        Color color = Color::Hex(0xd9c8a0);
        std::vector<AttackSlot> slots;  ///< in hand-out order
    };
    std::vector<Building> buildings;  ///< in slot hand-out order

    struct WayPoint {
        int32_t Type = 0;    ///< a WayPointType value (names in kWayPointTypeNames)
        Vec3 position;       ///< ground point; enemies pass within ±1 unit along its right axis
        float rotation = 0;  ///< degrees about the vertical; turns that right axis
    };
    struct Route {
        std::vector<WayPoint> waypoints;  ///< walking order: StartPoint, MiddlePoint..., EndPoint
    };
    std::vector<Route> routes;  ///< in the order the spawner's groups use them

    struct Spawner {
        std::vector<std::string> waves;  ///< wave ids in playing order
        bool isTutorialSpawner = false;
    };
    Spawner spawner;

    struct Player {
        Vec3 position;                   ///< ground point
        float rotation = 0;              ///< degrees about the vertical
        std::string courier = "player";  ///< id of the character's courier tuning (couriers.json)
    };
    Player player;

    /// Names of the machine kinds, as the level files write them.
    static constexpr std::array<std::string_view, 2> kMachineKindNames = {"bullets", "cannons"};

    struct Machine {
        std::string name;                     ///< scene object name, unique in the level
        std::string kind;                     ///< "bullets" or "cannons" (kMachineKindNames)
        std::string item;                     ///< id in the matching list: bulletPacks or cannons
        Vec3 position;                        ///< ground point of the centre
        float rotation = 0;                   ///< degrees about the vertical
        std::vector<Vec3> outputPoints;       ///< ground points where made items are laid out, at least one
        bool interactOnlyWithPlayer = false;  ///< only the character takes from it
    };
    std::vector<Machine> machines;

    struct PayZone {
        std::string name;                ///< scene object name, unique in the level
        std::string machine;             ///< name of the level's machine it pays for
        Vec3 position;                   ///< ground point of the centre
        float startDelay = 0.5f;         ///< seconds standing in it before paying starts
        float fillTime = 1.0f;           ///< seconds the fill ring takes
        float delayBetweenMoney = 0.1f;  ///< seconds between thrown coins
    };
    std::vector<PayZone> payZones;

    struct Bin {
        bool exists = false;  ///< the level file has a bin
        Vec3 position;        ///< ground point of the centre
        float rotation = 0;   ///< degrees about the vertical
    };
    Bin bin;

    // Upgrade station.
    /// The upgrade station: the pad the character steps on to open the shop, with the kiosk
    /// standing behind it (kStationKioskDistance further along the turned +z).
    struct Station {
        bool exists = false;  ///< the level file has a station
        Vec3 position;        ///< ground point of the pad's centre
        float rotation = 0;   ///< degrees about the vertical
    };
    static constexpr float kStationKioskDistance = 2.4f;  ///< metres from the pad's centre to the kiosk's
    Station station;

    // Assistants.
    /// A hireable worker that ferries packs from a bullet machine to the deployed cannons. Its
    /// scene object name is its saved hiring key: one name in two levels is one hire.
    struct Assistant {
        std::string name;                   ///< scene object name, unique in the level
        Vec3 position;                      ///< ground point where it waits to be hired
        float rotation = 0;                 ///< degrees about the vertical
        int32_t cost = 200;                 ///< money, the hiring price
        float bulletSpawnTimer = 15;        ///< seconds between the free packs it has the machine make
        std::string machine;                ///< name of the level's bullet machine it serves
        Vec3 standPoint;                    ///< ground point in front of that machine where it takes packs
        std::string courier = "assistant";  ///< id of its courier tuning (couriers.json)
    };
    /// Metres from the nearest output point of its machine a stand point may lie. The assistant
    /// stops as soon as it is within 1.3 of the point, and must touch the machine's collect
    /// volume there: that reaches 1.1 past the output points and its own volume 1 further.
    static constexpr float kAssistantStandReach = 0.8f;
    std::vector<Assistant> assistants;

    /// A round pad where a boxed cannon can be deployed; named "DeployZone0", "DeployZone1"... in the scene.
    struct DeployZone {
        Vec3 position;        ///< ground point of the centre
        float radius = 1.6f;  ///< units
    };
    std::vector<DeployZone> deployZones;  ///< in file order (the order of the scene names)

    int32_t bulletPool = 20;  ///< bullets built up front for the level's pool

    struct Cameras {
        Vec3 followOffset{0, 28, -19};  ///< from the character to the following camera
        Vec3 basePosition{0, 34, -44};  ///< the camera that looks at the base at a win and a loss
        Vec3 baseLookAt{0, 0, -11};
    };
    Cameras cameras;

    /// A place where the view pulls back to its own camera while the character stands in it.
    struct CameraSwitch {
        Vec3 position;        ///< ground point of the centre
        float radius = 2.5f;  ///< units
        Vec3 cameraPosition;
        Vec3 cameraLookAt;
    };
    std::vector<CameraSwitch> cameraSwitches;  ///< in file order

    // Tutorial.
    /// The first level's script: where it points and the views it swings to.
    struct Tutorial {
        bool exists = false;  ///< the level file has a tutorial
        struct Shot {
            Vec3 position;  ///< of the camera, in the level's coordinates
            Vec3 lookAt;    ///< the point it faces
        };
        Shot money, cannonMachine, cannonPosition, bulletsMachine, upgrade, enemy, moneyFromEnemies;
        Vec3 moneySpawnPoint;             ///< ground point of the first pickup
        Vec3 moneyFromEnemiesSpawnPoint;  ///< ground point of the pickup after the first wave
        int32_t installZone = 0;          ///< index in deployZones: the one pad open for the first cannon
    };
    Tutorial tutorial;

    int32_t levelWinReward = 0;  ///< money added to the wallet at a win
};

}  // namespace sf
