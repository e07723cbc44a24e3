/*
 * Forwards to the owning object and its scene, and hands out the class ids that cached casts index
 * by.
 */
#include "engine/core/Component.h"

#include <atomic>

#include "engine/core/ComponentCast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace sf {

Transform& Component::transform() const { return gameObject().transform(); }
Scene& Component::scene() const { return gameObject().scene(); }

void Component::SetEnabled(bool value) {
    if (_enabledSelf == value) return;
    _enabledSelf = value;
    // Outside these states only the flag changes, and the scene is not told.
    if (!_awake || _destroyed || !_gameObject->activeInHierarchy()) return;
    if (value)
        _gameObject->scene().EnableComponent(this);
    else
        _gameObject->scene().DisableComponent(this);
}

}  // namespace sf

namespace sf::detail {

uint16_t NextComponentClassId() {
    static std::atomic<uint16_t> last{0};
    // Incrementing first makes 1 the first id, keeping 0 for components without one.
    return ++last;
}

}  // namespace sf::detail
