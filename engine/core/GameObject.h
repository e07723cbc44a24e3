// A named scene object with a transform and an ordered list of components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"

namespace sf {

class Scene;

// Owned by its scene's object list, and in turn owns its components. The transform and the
// components point back at it, so it can be neither copied nor moved.
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene& scene() const { return _scene; }
    LifeId lifeId() const { return _lifeId; }
    /// Build index of the scene that created it.
    int sceneIndex() const { return _sceneIndex; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    // Builds a T, hands it to Attach and returns a pointer the object still owns. Outside a build,
    // on an active object, Awake and possibly OnEnable have already run on return; inside one they
    // wait until the outermost build ends.
    template <typename T, typename... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* c = owned.get();
        c->_classId = detail::ComponentClassId<T>();
        // A callback T merely inherits from Component has a pointer type naming Component, while
        // an override in T or in a base between them names that class and sets the bit. A T
        // overriding only Update gives kUpdate alone, so the scene never lists it for the other
        // passes. This must precede Attach, which reads the mask and may enable the component.
        c->_passes = static_cast<uint8_t>(
            (!std::is_same_v<decltype(&T::Update), void (Component::*)()> ? Component::kUpdate : 0) |
            (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> ? Component::kLateUpdate : 0) |
            (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()> ? Component::kFixedUpdate : 0) |
            (!std::is_same_v<decltype(&T::OnTriggerEnter), Component::TriggerCallback> ||
                     !std::is_same_v<decltype(&T::OnTriggerStay), Component::TriggerCallback> ||
                     !std::is_same_v<decltype(&T::OnTriggerExit), Component::TriggerCallback>
                 ? Component::kHearsTriggers
                 : 0));
        Attach(std::move(owned));
        return c;
    }

    // Returns the first match in the order added, or null. Components marked destroyed are
    // skipped, as they stay in the list until their object is freed; inactive or disabled ones
    // still count.
    template <typename T> T* GetComponent() const {
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    /// A component of a class with trigger callbacks was ever added: its colliders' contacts
    /// may be heard.
    bool HearsTriggers() const { return _triggerHearers > 0; }

private:
    friend class Scene;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c);
    /// Runs OnEnable / OnDisable (and first Awake) for a change of activeInHierarchy.
    void PropagateActive(bool nowActive);

    Scene& _scene;
    std::string _name;
    Transform _transform{*this};
    // Declared after the transform and so destroyed before it: a component's destructor still
    // finds the transform in place.
    std::vector<std::unique_ptr<Component>> _components;
    LifeId _lifeId;
    int _layer = 0;
    int _triggerHearers = 0;  ///< components added with trigger callbacks (never fewer: none leaves alone)
    int _sceneIndex = 0;
    // Freeing moves the last object into the freed slot and updates that object's index, so the
    // list does not keep creation order.
    int _slot = -1;  ///< index in the scene's object list
    // Rises by one per object created in the scene; Find uses it to pick the oldest of several
    // objects with the same name.
    uint64_t _creation = 0;
    // This object's own switch only; the effective state also needs every ancestor's to be on.
    bool _activeSelf = true;
    bool _dontDestroyOnLoad = false;
    // Set by a destroy without delay, so that a second request is ignored and Find passes the
    // object over until it is freed.
    bool _destroyQueued = false;
};

// Searches depth first, the object itself before its children. Without includeInactive an inactive
// object ends the search of its whole subtree.
template <typename T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.children())
        if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

// Appends to `out` without clearing it, parents before their children, so one vector can gather
// several trees.
template <typename T> void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : _components)
        if (!c->_destroyed)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (Transform* child : _transform.children()) child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

// Attach sets the owner after construction, so a component's constructor must not call this; Awake
// can.
template <typename T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}

}  // namespace sf
