// The level's supply of money pickups, built up front and reused.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "game/common/ComponentPool.h"

namespace sf {

class Money;

class MoneyPool : public Component {
public:
    MoneyPool();
    ~MoneyPool() override;

    /// An idle pickup switched on, or a new one when none is idle.
    Money* Take();

    // Authored.
    void SetTemplate(Template pickupTemplate) { _template = std::move(pickupTemplate); }
    /// Pickups built when the pool wakes.
    void SetAmountInPool(int32_t amount) { _amountInPool = amount; }

    void Awake() override;

private:
    Template _template;
    int32_t _amountInPool = 20;
    std::unique_ptr<ComponentPool<Money>> _pool;
};

}  // namespace sf
