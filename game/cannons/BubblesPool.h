// The level's supply of bullet-count bubbles, built up front under the interface canvas.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "game/common/ComponentPool.h"

namespace sf {

class BulletCountBubble;

class BubblesPool : public Component {
public:
    BubblesPool();
    ~BubblesPool() override;

    /// An idle bubble switched on, or a new one when none is idle.
    BulletCountBubble* Take();

    // Authored.
    /// Makes one bubble (a BulletCountBubble on its root).
    void SetTemplate(Template bubbleTemplate) { _template = std::move(bubbleTemplate); }
    /// Bubbles built when the pool wakes.
    void SetAmountInPool(int32_t amount) { _amountInPool = amount; }
    /// The screen canvas the bubbles are made under; the pool's own object when not set.
    void SetParent(GameObject* canvas) { _parent = canvas; }

    void Awake() override;

private:
    Template _template;
    int32_t _amountInPool = 10;
    Ref<GameObject> _parent;
    std::unique_ptr<ComponentPool<BulletCountBubble>> _pool;
};

}  // namespace sf
