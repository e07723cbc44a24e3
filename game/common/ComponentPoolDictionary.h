// One ComponentPool per key (enemy kind, bullet kind).
#pragma once

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/common/ComponentPool.h"

namespace sf {

template <typename TKey, typename TComponent> class ComponentPoolDictionary {
public:
    using FactoryMethod = typename ComponentPool<TComponent>::FactoryMethod;

    explicit ComponentPoolDictionary(int poolsCount) {
        _poolsByKey.reserve(static_cast<std::size_t>(poolsCount > 0 ? poolsCount : 0));
    }
    ComponentPoolDictionary(const ComponentPoolDictionary&) = delete;
    ComponentPoolDictionary& operator=(const ComponentPoolDictionary&) = delete;

    /// Replaces any pool already under `key`. The replaced pool is kept alive (unreachable) so
    /// that its components in use still switch off when they return.
    void Add(TKey key, FactoryMethod factoryMethod, int initPoolSize) {
        auto pool = std::make_unique<ComponentPool<TComponent>>(std::move(factoryMethod), initPoolSize);
        auto& slot = _poolsByKey[key];
        if (slot) _replacedPools.push_back(std::move(slot));
        slot = std::move(pool);
    }

    /// A key without a pool is a caller error (throws std::out_of_range).
    TComponent* Take(const TKey& key) { return _poolsByKey.at(key)->Take(); }
    void Return(const TKey& key, TComponent* value) { _poolsByKey.at(key)->Push(value); }

private:
    std::unordered_map<TKey, std::unique_ptr<ComponentPool<TComponent>>> _poolsByKey;
    std::vector<std::unique_ptr<ComponentPool<TComponent>>> _replacedPools;
};

}  // namespace sf
