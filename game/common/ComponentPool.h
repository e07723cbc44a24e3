// Keeps switched-off components for reuse instead of creating and destroying scene objects.
// Last in, first out; it never destroys anything and grows to the most ever in use at once.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/common/IPoolable.h"

namespace sf {

template <typename TComponent> class ComponentPool {
    static_assert(std::is_base_of_v<Component, TComponent>, "pooled types are components");
    static_assert(std::is_base_of_v<IPoolable<TComponent>, TComponent>, "pooled types implement IPoolable");

public:
    /// Makes a fresh component on a new scene object (usually from the owner's template).
    using FactoryMethod = std::function<TComponent*()>;

    /// Creates `size` components at once, all switched off.
    ComponentPool(FactoryMethod factoryMethod, int size)
        : _factoryMethod(std::move(factoryMethod)), _self(std::make_shared<ComponentPool*>(this)) {
        _components.reserve(static_cast<std::size_t>(size > 0 ? size : 0));
        for (int i = 0; i < size; ++i) CreateObject();
    }
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    /// Switches the component's object off and keeps it. This is also every component's return action.
    /// The pool does not look for a component that is already waiting: return once per take.
    void Push(TComponent* component) {
        component->gameObject().SetActive(false);
        _components.emplace_back(component);
    }

    /// The most recently returned component, switched on; a new one when none waits.
    TComponent* Take() {
        // Something outside the pool may have destroyed a waiting object; skip those.
        while (!_components.empty() && !_components.back().IsValid()) _components.pop_back();
        if (_components.empty()) return ReturnNew();
        return Pop();
    }

private:
    void CreateObject() {
        TComponent* component = _factoryMethod();
        component->SetReturnAction(ReturnAction());
        Push(component);
    }

    TComponent* Pop() {
        TComponent* component = _components.back().Get();
        _components.pop_back();
        component->gameObject().SetActive(true);
        return component;
    }

    /// Handed out as the factory made it: neither pushed nor switched on or off here.
    TComponent* ReturnNew() {
        TComponent* component = _factoryMethod();
        component->SetReturnAction(ReturnAction());
        return component;
    }

    // The action holds a weak token, not the pool: a component returned after its pool is gone
    // is left alone instead of reaching freed memory.
    std::function<void(TComponent*)> ReturnAction() {
        return [pool = std::weak_ptr<ComponentPool*>(_self)](TComponent* component) {
            if (auto alive = pool.lock()) (*alive)->Push(component);
        };
    }

    const FactoryMethod _factoryMethod;
    std::vector<Ref<TComponent>> _components;
    std::shared_ptr<ComponentPool*> _self;
};

}  // namespace sf
