/*
 * Assembles the objects of the fight, links them by pointer as they are made and returns them in
 * an EnemySide. The order follows the links: the canvas comes first because the countdown and the
 * markers go on it, the base takes the finished building list, and the spawner takes the pools,
 * routes and base made before it. The character comes last and shares the spawner's money pool.
 */
#include "game/level/EnemySideBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CoinTemplate.h"
#include "game/economy/MoneyPool.h"
#include "game/enemies/BaseBuilding.h"
#include "game/enemies/BuildingHitMarker.h"
#include "game/enemies/BuildingTemplates.h"
#include "game/enemies/EnemiesIncomingBubble.h"
#include "game/enemies/EnemyAssets.h"
#include "game/enemies/EnemyPool.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/PlayerBase.h"
#include "game/enemies/Route.h"
#include "game/enemies/RouteTemplates.h"
#include "game/player/Player.h"
#include "game/ui/CountdownTemplate.h"

namespace sf {

EnemySide EnemySideBuilder::Build(GameObject& levelRoot, const LevelData& level, const EnemyAssets& assets,
                                  const Template& playerTemplate) {
    Scene& scene = levelRoot.scene();
    EnemySide side;

    // The level's own screen canvas: markers and countdown go away with the level.
    side.canvas = scene.CreateObject("LevelCanvas", &levelRoot);
    auto* canvas = side.canvas->AddComponent<Canvas>();
    canvas->sortingOrder = -10;
    canvas->fitReference = true;  // a landscape window keeps the portrait sizes
    side.countdown = scene.Instantiate(CountdownTemplate::Make(), side.canvas);

    for (const auto& data : level.buildings)
        side.buildings.push_back(
            scene.Instantiate(BuildingTemplates::Make(data), &levelRoot)->GetComponent<BaseBuilding>());
    // Each building points itself out at the screen's edge while it is hit out of the picture.
    for (BaseBuilding* building : side.buildings) {
        // The marker is a child of the canvas, while the component added below sits on the
        // building and is given both ends of the link.
        GameObject* markObj = scene.Instantiate(BuildingTemplates::HitMarker(), side.canvas);
        building->gameObject().AddComponent<BuildingHitMarker>()->Set(building,
                                                                      markObj->GetComponent<EnemiesIncomingBubble>());
    }
    side.base = scene.CreateObject("PlayerBase", &levelRoot)->AddComponent<PlayerBase>();
    side.base->SetBuildings(side.buildings);

    int index = 0;
    for (const auto& data : level.routes) {
        GameObject* routeObj =
            scene.Instantiate(RouteTemplates::Make(data, "Route" + std::to_string(index++)), &levelRoot);
        GameObject* markObj = scene.Instantiate(RouteTemplates::Marker(), side.canvas);
        Route* route = routeObj->GetComponent<Route>();
        route->SetMark(markObj->GetComponent<EnemiesIncomingBubble>());
        // The list keeps the file's order, so the route named Route2 is side.routes[2]; the
        // spawner receives it in that order.
        side.routes.push_back(route);
    }

    side.moneyPool = scene.CreateObject("MoneyPool", &levelRoot)->AddComponent<MoneyPool>();
    side.moneyPool->SetTemplate(CoinTemplate::Make());
    side.moneyPool->SetAmountInPool(kMoneyInPool);
    side.enemyPool = scene.CreateObject("EnemyPool", &levelRoot)->AddComponent<EnemyPool>();

    side.spawner = scene.CreateObject("EnemySpawner", &levelRoot)->AddComponent<EnemySpawner>();
    side.spawner->IsTutorialSpawner = level.spawner.isTutorialSpawner;
    side.spawner->SetEnemyPool(side.enemyPool);
    side.spawner->SetMoneyPool(side.moneyPool);
    side.spawner->SetWaves(assets.Waves(level.spawner.waves));
    side.spawner->SetRoutes(side.routes);
    side.spawner->SetBase(side.base);
    // The label is looked up inside the countdown object, so the countdown has to be instantiated
    // before this point. The spawner gets the label and the whole object separately.
    side.spawner->SetCounter(CountdownTemplate::Label(*side.countdown));
    side.spawner->SetCounterCanvas(side.countdown);

    GameObject* playerObj = scene.Instantiate(playerTemplate, &levelRoot);
    // Position and rotation are relative to the level root, so the start point moves with it. The
    // file gives a single angle, the turn about the vertical axis; the other two are set to zero.
    playerObj->transform().SetLocalPosition(level.player.position);
    playerObj->transform().SetLocalEulerAngles({0, level.player.rotation, 0});
    side.player = playerObj->GetComponent<Player>();
    // This must be the pool the spawner was given above: a second one would split the level's
    // pickups between two pools.
    side.player->SetMoneyPool(side.moneyPool);
    return side;
}

}  // namespace sf
