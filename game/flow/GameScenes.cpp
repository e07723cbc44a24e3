#include "game/flow/GameScenes.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/ParticleSimulation.h"
#include "engine/input/TouchSourceSystem.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/ContentErrorView.h"
#include "game/flow/ContentLibrary.h"
#include "game/flow/DeveloperCommands.h"
#include "game/flow/DontDestroyOnLoadGameObject.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/Loader.h"
#include "game/flow/MainController.h"
#include "game/flow/PrefabBasedLevelHolder.h"
#include "game/flow/PrefabBasedLevelManager.h"
#include "game/saves/Statistics.h"
#include "game/services/LevelLengthTimer.h"
#include "game/services/MyAnalyticsManager.h"
#include "game/services/VibrationHandler.h"
#include "game/ui/DevPanel.h"
#include "game/ui/DevPanelTemplate.h"
#include "game/ui/ResourceViewTemplates.h"
#include "game/ui/SceneUI.h"
#include "game/ui/WindowTemplates.h"

namespace sf {

namespace {

constexpr Color kSky = Color::Hex(0x8fc6e8);

void BuildLoaderScene(Scene& scene) {
    // The publisher services live in the first scene and outlive it.
    scene.CreateObject("PublisherServices")->AddComponent<DontDestroyOnLoadGameObject>();
    scene.CreateObject("Loader")->AddComponent<Loader>();
}

/// A few bursts of coloured sparks in front of the main camera, for the win.
ParticleEffect* BuildFireworks(GameObject& camera) {
    GameObject* obj = camera.scene().CreateObject("Fireworks", &camera);
    obj->transform().SetLocalPosition({0, 2.5f, 14});
    auto* fireworks = obj->AddComponent<ParticleEffect>();
    fireworks->duration = 1.6f;
    // Three bursts 0.45 s apart: gold, blue, magenta.
    const Color colors[][2] = {{Color::Hex(0xffd54a), Color::Hex(0xff8a00)},
                               {Color::Hex(0x4cc9f0), Color::Hex(0x4361ee)},
                               {Color::Hex(0xf72585), Color::Hex(0xb5179e)}};
    for (int i = 0; i < 3; ++i)
        fireworks->AddEmitter({.maxParticles = 60,
                               .bursts = {{0.45f * static_cast<float>(i), 40}},
                               .startLifetime = {0.7f, 1.2f},
                               .startSpeed = {3, 6},
                               .startSize = {0.12f, 0.22f},
                               .startColorA = colors[i][0],
                               .startColorB = colors[i][1],
                               .spawnRadius = 0.3f,
                               .gravity = 3,
                               .drag = 0.8f,
                               .sizeAtEnd = 0.2f});
    obj->SetActive(false);
    return fireworks;
}

void BuildMainScene(Scene& scene, ContentLibrary& content) {
    RenderSettings& light = scene.GetOrAddSystem<RenderSystem>().settings;
    light = RenderSettings{};
    light.fogColor = kSky;
    // The level cameras look from 30 to 60 units away: the fog only softens the far edge.
    light.fogStart = 50;
    light.fogEnd = 130;

    // The camera brain moves it to the level's virtual cameras.
    GameObject* cameraObj = scene.CreateObject("Main Camera");
    auto* camera = cameraObj->AddComponent<Camera>();
    camera->backgroundColor = kSky;
    cameraObj->transform().SetPosition({0, 18, -14});
    cameraObj->transform().LookAt({0, 0, 0});
    ParticleEffect* fireworks = BuildFireworks(*cameraObj);

    GameObject* analytics = scene.CreateObject("Analytics");
    analytics->AddComponent<MyAnalyticsManager>();
    analytics->AddComponent<LevelLengthTimer>();

    // The haptics handler outlives the scene; a reload of the scene finds the one it made before.
    if (!scene.FindObjectOfType<VibrationHandler>()) {
        GameObject* haptics = scene.CreateObject(VibrationHandler::kObjectName);
        scene.DontDestroyOnLoad(haptics);
        haptics->AddComponent<VibrationHandler>();
    }

    GameObject* holder = scene.CreateObject("Levels");
    auto* levelParent = holder->AddComponent<PrefabBasedLevelHolder>();

    GameObject* managerObj = scene.CreateObject("LevelManager");
    auto* manager = managerObj->AddComponent<PrefabBasedLevelManager>();
    manager->SetLevelParent(levelParent);
    manager->SetPrefabsContainer(&content.levels());
    ContentLibrary* library = &content;
    // The level about to be built is the saved index's (the manager reads it right after).
    manager->SetLoadCheck([library] { return library->Refresh(Statistics::CurrentLevelIndex()); });
    auto* controller = managerObj->AddComponent<LevelManagerController>();
    controller->SetBaseType(LevelManagerBaseType::Prefabs);
    controller->SetPrefabBasedLevelManager(manager);

    auto* sceneUI = scene.Instantiate(WindowTemplates::SceneUITemplate())->GetComponent<SceneUI>();
    scene.Instantiate(ResourceViewTemplates::ResourceViewTemplate(content.resources()));
    scene.Instantiate(ContentErrorView::Make(library, controller));
    // Developer panel (closed until F2 or --dev-panel): after the SceneUI, which its hide-all
    // button finds on waking; its level buttons go the way of the `level` command.
    auto* devPanel = scene.Instantiate(DevPanelTemplate::Make())->GetComponent<DevPanel>();
    devPanel->OnLevelStepRequested.Add(devPanel, [&scene](int step) { DeveloperCommands::StepLevel(scene, step); });

    // Last: its Start loads the first level, once everything above is awake.
    auto* mainController = scene.CreateObject("MainController")->AddComponent<MainController>();
    mainController->SetSceneUI(sceneUI);
    mainController->SetLevelManagerController(controller);
    mainController->SetFireworksParticleSystem(fireworks);
}

}  // namespace

void AddGameSystems(Scene& scene) {
    scene.GetOrAddSystem<TouchSourceSystem>();
    scene.GetOrAddSystem<EventSystem>();
    scene.GetOrAddSystem<PhysicsWorld>();
    scene.GetOrAddSystem<AnimatorSystem>();
    scene.GetOrAddSystem<NavMeshSystem>();
    scene.GetOrAddSystem<ParticleSimulation>();
    scene.GetOrAddSystem<CameraBrain>();
    scene.GetOrAddSystem<RenderSystem>();
}

void RegisterGameScenes(Scene& scene, ContentLibrary& content) {
    scene.RegisterScene(0, "Loader", BuildLoaderScene);
    scene.RegisterScene(1, "Main", [&content](Scene& s) { BuildMainScene(s, content); });
}

}  // namespace sf
