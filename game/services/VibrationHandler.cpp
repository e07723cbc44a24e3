/*
 * Collects haptic requests and plays at most one per LateUpdate, the one placed last in
 * _orderHaptic. Instance() finds a handler or creates one that survives scene loads, and gives
 * null when no scene is active.
 */
#include "game/services/VibrationHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/platform/Haptics.h"
#include "game/services/Trace.h"

namespace sf {

const bool VibrationHandler::_registered = StaticState::Register(&VibrationHandler::Reset);

void VibrationHandler::Reset() { _instance.Reset(); }

VibrationHandler* VibrationHandler::Instance() {
    (void)_registered;
    if (VibrationHandler* live = _instance.Get()) return live;
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    if (VibrationHandler* found = scene->FindObjectOfType<VibrationHandler>()) {
        _instance = found;
        return found;
    }
    GameObject* obj = scene->CreateObject(kObjectName);
    scene->DontDestroyOnLoad(obj);
    VibrationHandler* created = obj->AddComponent<VibrationHandler>();
    _instance = created;
    return created;
}

void VibrationHandler::Awake() {
    _addedVibrationPerFrame.reserve(32);
    // The first handler awake is registered; later ones leave it in place.
    if (!_instance.IsValid()) _instance = this;
}

void VibrationHandler::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

void VibrationHandler::AddVibration(MyHapticTypes type) {
    _addedVibrationPerFrame.push_back(type);
    _isCanPlayVibro = true;
}

void VibrationHandler::LateUpdate() {
    if (!_isCanPlayVibro) return;
    _isCanPlayVibro = false;
    // The request that comes last in the priority order wins.
    int best = -1;
    // Each scan runs from the end down to just above the best index so far. Requests at indexes 3,
    // 7 and 5 move best to 3, then 7, where it stays; a duplicate changes nothing.
    for (MyHapticTypes requested : _addedVibrationPerFrame)
        for (int i = static_cast<int>(_orderHaptic.size()) - 1; i > best; --i)
            if (_orderHaptic[static_cast<size_t>(i)] == requested) {
                best = i;
                break;
            }
    _addedVibrationPerFrame.clear();
    // Kinds missing from the order list play nothing.
    if (best < 0) return;
    MyHapticTypes chosen = _orderHaptic[static_cast<size_t>(best)];
    // Indexed by the kind's enum value, not by its place in the priority order.
    Haptics::Play(_overrideHapticsType[static_cast<size_t>(chosen)]);
    Trace::Emit("Haptic", "type", MyHapticTypesName(chosen));
}

}  // namespace sf
