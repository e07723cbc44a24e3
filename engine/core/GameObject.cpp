/*
 * Decides whether an object is active and ties its components to the scene. SetActive compares the
 * effective state before and after its flag changes, and only a difference sends PropagateActive
 * down the tree, where the scene wakes, enables or disables components. Attach enters a new
 * component in the scene's lists, then wakes it at once if the object is active, or leaves it for
 * the end of a running build.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace sf {

GameObject::GameObject(Scene& scene, std::string name) : _scene(scene), _name(std::move(name)) {
    _lifeId = Lifetimes::Acquire();
}

GameObject::~GameObject() {
    for (auto& c : _components) Lifetimes::Release(c->_lifeId);
    Lifetimes::Release(_lifeId);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->_parent)
        if (!t->_owner._activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    // Under an inactive parent both readings are false, so only the flag changes and no callback
    // runs.
    bool was = activeInHierarchy();
    _activeSelf = value;
    bool now = activeInHierarchy();
    if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
    // Components first, then children that follow this object's state.
    for (size_t i = 0; i < _components.size(); ++i) {
        // Fetched by index each round, since a callback may attach a component and reallocate the
        // vector.
        Component* c = _components[i].get();
        if (c->_destroyed) continue;
        if (nowActive) {
            if (!c->_awake) {
                if (_scene._buildDepth > 0) continue;  // woken when the build ends
                _scene.WakeComponent(c);
            } else if (c->_enabledSelf && !c->_live) {
                _scene.EnableComponent(c);
            }
        } else if (c->_live) {
            _scene.DisableComponent(c);
        }
    }
    if (!nowActive) _scene.NotifyDeactivated(*this);
    for (size_t i = 0; i < _transform._children.size(); ++i) {
        GameObject& child = _transform._children[i]->_owner;
        // A child switched off itself was inactive before and stays so, with its whole subtree.
        if (child._activeSelf) child.PropagateActive(nowActive);
    }
}

void GameObject::Attach(std::unique_ptr<Component> owned) {
    Component* c = owned.get();
    c->_gameObject = this;
    c->_lifeId = Lifetimes::Acquire();
    _components.push_back(std::move(owned));
    if ((c->_passes & Component::kHearsTriggers) && _triggerHearers++ == 0) ++_scene._triggerHearersVersion;
    c->_allIndex = static_cast<int>(_scene._allComponents.size());
    _scene._allComponents.push_back(c);
    if (_scene._buildDepth > 0) {
        _scene._pendingWake.push_back(c);
    } else if (activeInHierarchy()) {
        _scene.WakeComponent(c);
    }
}

}  // namespace sf
