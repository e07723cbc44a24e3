#include "game/level/LevelBuilder.h"

#include <algorithm>

#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/ui/RectTransform.h"
#include "game/assistants/AssistantUpgrade.h"
#include "game/common/GameLayers.h"
#include "game/common/MapViewLimit.h"
#include "game/content/ContentDatabase.h"
#include "game/content/LevelNavigation.h"
#include "game/input/JoystickTemplate.h"
#include "game/level/CannonSideBuilder.h"
#include "game/level/EnemySideBuilder.h"
#include "game/level/FollowFraming.h"
#include "game/level/Level.h"
#include "game/level/ProductionBuilder.h"
#include "game/machines/StartingMoneyTopUp.h"
#include "game/player/Player.h"
#include "game/player/PlayerGun.h"
#include "game/player/PlayerTemplate.h"
#include "game/station/StationTemplate.h"
#include "game/station/UpgradesPanel.h"
#include "game/tutorial/CameraSwitch.h"
#include "game/tutorial/CameraSwitchTrigger.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialTemplate.h"
#include "game/ui/MyButton.h"
#include "game/upgrades/UpgradableParameters.h"

namespace sf {

namespace {

std::string TemplateName(const LevelData& level) {
    std::string number = std::to_string(level.number);
    if (number.size() < 2) number.insert(0, "0");
    return "Level " + number + "-" + level.name;
}

void BuildGround(GameObject& root, const LevelData& level) {
    Scene& scene = root.scene();
    GameObject* ground = scene.CreateObject("Ground", &root);

    // Plain land around the map, so the camera never looks past the floor's edge into the sky.
    GameObject* surroundings = scene.CreateObject("Surroundings", ground);
    surroundings->transform().SetLocalPosition({0, -0.02f, 0});
    const float grow = 1 + 2 * LevelBuilder::kSurroundings;
    const Color land = Color::Lerp(level.map.floor, Color::Black(), 0.18f);
    surroundings->AddComponent<MeshRenderer>()->SetMesh(
        Meshes::Plane({level.map.width * grow, level.map.depth * grow}, land));

    GameObject* floor = scene.CreateObject("Floor", ground);
    floor->AddComponent<MeshRenderer>()->SetMesh(Meshes::Plane({level.map.width, level.map.depth}, level.map.floor));

    int index = 0;
    for (const LevelData::Obstacle& o : level.obstacles) {
        GameObject* obj = scene.CreateObject("Obstacle" + std::to_string(index++), ground);
        obj->SetLayer(GameLayers::kDefault);
        obj->transform().SetLocalPosition(o.position + Vec3{0, o.size.y * 0.5f, 0});
        obj->transform().SetLocalEulerAngles({0, o.rotation, 0});
        obj->AddComponent<MeshRenderer>()->SetMesh(Meshes::Box(o.size, o.color));
        // Solid and static: the character and the enemies' bodies stop at it.
        obj->AddComponent<BoxCollider>()->SetSize(o.size);
    }
    // Static scenery: the ground never moves, so it is drawn merged in one call.
    for (MeshRenderer* r : ground->GetComponentsInChildren<MeshRenderer>()) r->isStatic = true;
}

void BakeNavigation(Scene& scene, const LevelData& level) {
    const std::vector<NavMeshObstacle> obstacles = LevelBuilder::NavObstacles(level);
    NavMeshSystem& nav = scene.GetOrAddSystem<NavMeshSystem>();
    if (!nav.Bake(LevelBuilder::NavFloor(level), obstacles)) {
        Log::ErrorF(level.file, ": the navigation mesh could not be baked; enemies will not walk");
        return;
    }
    Log::InfoF(level.file, ": navigation mesh of ", nav.navMesh()->polygonCount(), " polygons baked in ",
               nav.navMesh()->bakeMilliseconds(), " ms");
}

VirtualCamera* BuildCamera(GameObject& root, const char* name, Vec3 position, Vec3 lookAt, int priority) {
    GameObject* obj = root.scene().CreateObject(name, &root);
    obj->transform().SetLocalPosition(position);
    obj->transform().LookAt(root.transform().TransformPoint(lookAt));
    auto* camera = obj->AddComponent<VirtualCamera>();
    camera->SetPriority(priority);
    return camera;
}

}  // namespace

// The content check bakes the same ground (LevelNavigation), so what it passes is what plays.
NavMeshFloor LevelBuilder::NavFloor(const LevelData& level) { return LevelNavigation::Floor(level); }

std::vector<NavMeshObstacle> LevelBuilder::NavObstacles(const LevelData& level) {
    return LevelNavigation::Obstacles(level);
}

Template LevelBuilder::Make(const LevelData& level, const EnemyAssets& assets, const ContentDatabase& content) {
    // The content library keeps them alive while any level built from them exists.
    const LevelData* data = &level;
    const EnemyAssets* enemyAssets = &assets;
    const ContentDatabase* database = &content;
    return {TemplateName(level),
            [data, enemyAssets, database](GameObject& root) { Build(root, *data, *enemyAssets, *database); }};
}

Template LevelBuilder::PlayerOf(const LevelData& level, const ContentDatabase& content) {
    const CourierData* courier = content.couriers.Find(level.player.courier);
    const UpgradeSetData* upgrades = courier ? content.upgrades.Find(courier->upgrades) : nullptr;
    if (courier && upgrades) return PlayerTemplate::Make(*courier, *upgrades);
    Log::ErrorF(level.file, ": the courier '", level.player.courier,
                courier ? "' names an unknown upgrade set" : "' is unknown", "; the character gets default tuning");
    return PlayerTemplate::Make(courier ? *courier : CourierData{}, UpgradeSetData{});
}

Level* LevelBuilder::Build(GameObject& root, const LevelData& level, const EnemyAssets& assets,
                           const ContentDatabase& content) {
    Scene& scene = root.scene();
    auto* levelComponent = root.AddComponent<Level>();

    BuildGround(root, level);
    BakeNavigation(scene, level);
    EnemySide side = EnemySideBuilder::Build(root, level, assets, PlayerOf(level, content));
    GameObject* joystick = scene.Instantiate(JoystickTemplate::Make(&RectTransform::Of(*side.canvas)), side.canvas);
    // After the joystick, so the cannon buttons are drawn over it and take the finger first.
    const CannonSide cannons = CannonSideBuilder::Build(root, level, content, *side.canvas, side.player);
    CannonSupply supply;
    supply.bulletPool = cannons.bulletPool;
    supply.bubblesPool = cannons.bubblesPool;
    supply.ladder = CannonSideBuilder::Ladder(content);
    const ProductionSide production = ProductionBuilder::Build(root, level, content, side.moneyPool, supply);

    // Upgrade station and the character's gun: the gun shoots from the level's bullet pool; the
    // station's panel sells the character's lines, the base's hit points and the assistant.
    if (auto* gun = side.player->GetComponent<PlayerGun>()) gun->SetPool(cannons.bulletPool);
    if (level.station.exists) {
        GameObject* station = scene.Instantiate(StationTemplate::Make(level.station), &root);
        auto* panel = station->GetComponent<UpgradesPanel>();
        panel->SetPlayerBase(side.base);
        side.player->Parameters().SetPanel(panel);
        // Assistants: the station offers them for hire one after another, in file order.
        panel->SetAssistantUpgrades(production.assistants);
    }

    const Vec3 start = level.player.position;
    VirtualCamera* follow =
        BuildCamera(root, "FollowCamera", start + level.cameras.followOffset, start, kFollowCameraPriority);
    // The view follows a focus that leans towards the next threat and keeps the picture on the map.
    GameObject* focusObj = scene.CreateObject("CameraFocus", &root);
    focusObj->transform().SetLocalPosition(start);
    auto* framing = focusObj->AddComponent<FollowFraming>();
    framing->SetPlayer(side.player);
    framing->SetSpawner(side.spawner);
    Vec3 baseCentre{};
    for (const LevelData::Building& b : level.buildings) baseCentre = baseCentre + b.position;
    if (!level.buildings.empty()) baseCentre = baseCentre * (1.0f / static_cast<float>(level.buildings.size()));
    framing->SetBaseCentre(baseCentre);
    framing->SetMap(level.map.width, level.map.depth);
    framing->SetView(level.cameras.followOffset, follow->fieldOfView);
    follow->follow = Ref<Transform>(&focusObj->transform());
    follow->followOffset = level.cameras.followOffset;
    auto* viewLimit = follow->gameObject().AddComponent<MapViewLimit>();
    viewLimit->SetCamera(follow);
    viewLimit->SetMapWidth(level.map.width);
    VirtualCamera* baseCamera =
        BuildCamera(root, "BaseCamera", level.cameras.basePosition, level.cameras.baseLookAt, kBaseCameraIdlePriority);

    // Camera switches: standing in one pulls the view back to its own camera.
    int switchIndex = 0;
    for (const LevelData::CameraSwitch& data : level.cameraSwitches) {
        const std::string name = "CameraSwitch" + std::to_string(switchIndex++);
        GameObject* zone = scene.CreateObject(name, &root);
        zone->transform().SetLocalPosition(data.position);
        auto* volume = zone->AddComponent<SphereCollider>();
        volume->SetIsTrigger(true);
        volume->SetRadius(data.radius);
        VirtualCamera* distant = BuildCamera(root, (name + "Camera").c_str(), data.cameraPosition, data.cameraLookAt,
                                             CameraSwitch::kHiddenPriority);
        auto* cameraSwitch = zone->AddComponent<CameraSwitch>();
        cameraSwitch->SetCloseCamera(follow);
        cameraSwitch->SetDistantCamera(distant);
        // Its ring on the floor, so the place reads as one to step on.
        GameObject* ring = scene.CreateObject("Ring", zone);
        ring->transform().SetLocalPosition({0, 0.02f, 0});
        auto* ringRenderer = ring->AddComponent<MeshRenderer>();
        ringRenderer->SetMesh(Meshes::Disc(data.radius, Color::Lerp(level.map.floor, Color::White(), 0.3f), 32));
        ringRenderer->isStatic = true;
    }
    if (!level.cameraSwitches.empty() && !side.player->GetComponent<CameraSwitchTrigger>())
        side.player->gameObject().AddComponent<CameraSwitchTrigger>();

    levelComponent->SetBase(side.base);
    levelComponent->SetSpawner(side.spawner);
    levelComponent->SetLevelWinReward(level.levelWinReward);
    levelComponent->SetPlayer(side.player);
    levelComponent->SetBaseCamera(baseCamera);
    // The finger must not start anything once the level is decided.
    levelComponent->SetTurnOffOnLevelWinOrLose({joystick, &cannons.buttons.drop->gameObject(),
                                                &cannons.buttons.merge->gameObject(),
                                                &cannons.buttons.pickUp->gameObject()});

    // Never stuck: too little money for the cheapest cannon and none standing gives the difference
    // at the start. The tutorial's script hands out its own money instead.
    if (!level.tutorial.exists || Tutorial::IsDone().Value()) {
        int32_t cheapest = 0;
        for (const LevelData::Machine& machine : level.machines)
            if (machine.kind == "cannons")
                if (const CannonSettings* cannon = content.cannons.Find(machine.item))
                    cheapest = cheapest == 0 ? cannon->Cost : std::min(cheapest, cannon->Cost);
        GameObject* landing = scene.CreateObject("StartingMoneyPoint", &root);
        landing->transform().SetLocalPosition(level.player.position + Vec3{1.8f, 0, 0});
        auto* topUp = root.AddComponent<StartingMoneyTopUp>();
        topUp->SetCheapestCannon(cheapest);
        topUp->SetMoneyPool(side.moneyPool);
        topUp->SetLanding(&landing->transform());
    }

    // Tutorial: built last, so its script starts after the spawner has read its tutorial flag.
    TutorialLinks tutorial;
    tutorial.player = side.player;
    tutorial.moneyPool = side.moneyPool;
    tutorial.spawner = side.spawner;
    tutorial.payZones = production.payZones;
    tutorial.bin = production.bin;
    tutorial.upgradesPanel = root.GetComponentInChildren<UpgradesPanel>(true);
    tutorial.deployZones = cannons.deployZones;
    tutorial.canvas = side.canvas;
    TutorialTemplate::Build(root, level, tutorial);
    return levelComponent;
}

}  // namespace sf
