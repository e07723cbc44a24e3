/*
 * Lazy look-ups over two shared caches, the waits by duration and a reference to the main camera,
 * beside stateless queries on the pointer, a scene's camera brain and a random ground offset.
 */
#include "game/common/Helper.h"

#include "engine/camera/CameraBrain.h"

#include "engine/core/Random.h"
#include "engine/ui/EventSystem.h"

namespace sf {

std::unordered_map<float, WaitForSeconds>& Helper::WaitDictionary() {
    static std::unordered_map<float, WaitForSeconds> waits;
    return waits;
}

const WaitForSeconds& Helper::GetWait(float time) {
    auto& waits = WaitDictionary();
    auto it = waits.find(time);
    // Entries are never erased and the map's nodes stay put when it grows, so a returned reference
    // stays good after later calls.
    if (it == waits.end()) it = waits.emplace(time, WaitForSeconds(time)).first;
    return it->second;
}

sf::Camera* Helper::Camera() {
    if (!_camera.IsValid()) _camera = sf::Camera::main();
    return _camera.Get();
}

bool Helper::IsPointerOverUI() { return EventSystem::IsPointerOverUI(); }

Event<>* Helper::CameraPlaced(Scene& scene) {
    CameraBrain* brain = scene.GetSystem<CameraBrain>();
    return brain ? &brain->OnCameraPlaced : nullptr;
}

Vec3 Helper::GetRandomPointOnPlane(const Transform& target, float radius) {
    Vec2 p = Random::InsideUnitCircle();
    return target.position() + Vec3{p.x * radius, 0, p.y * radius};
}

}  // namespace sf
