#include "game/flow/GameScenes.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "game/flow/DontDestroyOnLoadGameObject.h"
#include "game/flow/Loader.h"

namespace sf {

namespace {
void BuildLoaderScene(Scene& scene) {
    // The publisher services live in the first scene and outlive it.
    scene.CreateObject("PublisherServices")->AddComponent<DontDestroyOnLoadGameObject>();
    scene.CreateObject("Loader")->AddComponent<Loader>();
}

void BuildMainScene(Scene& scene) {
    GameObject* camera = scene.CreateObject("Main Camera");
    camera->AddComponent<Camera>();
    camera->transform().SetPosition({0, 18, -14});
    camera->transform().LookAt({0, 0, 0});
}
}  // namespace

void RegisterGameScenes(Scene& scene) {
    scene.RegisterScene(0, "Loader", BuildLoaderScene);
    scene.RegisterScene(1, "Main", BuildMainScene);
}

}  // namespace sf
