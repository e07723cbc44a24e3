/*
 * Creates the pool in Awake around a factory that instantiates the template and returns its Money
 * component, so Take needs Awake first.
 */
#include "game/economy/MoneyPool.h"

#include "engine/core/GameObject.h"
#include "game/economy/Money.h"

namespace sf {

MoneyPool::MoneyPool() = default;
MoneyPool::~MoneyPool() = default;

void MoneyPool::Awake() {
    _pool = std::make_unique<ComponentPool<Money>>(
        [this] { return scene().Instantiate(_template, &gameObject())->GetComponent<Money>(); }, _amountInPool);
}

Money* MoneyPool::Take() { return _pool->Take(); }

}  // namespace sf
