/*
 * Builds the pool in Awake from a factory that instantiates the template under the set canvas, or
 * under this object without one. Take dereferences the pool, so it may be called only after Awake.
 */
#include "game/cannons/BubblesPool.h"

#include "engine/core/GameObject.h"
#include "game/cannons/BulletCountBubble.h"

namespace sf {

BubblesPool::BubblesPool() = default;
BubblesPool::~BubblesPool() = default;

void BubblesPool::Awake() {
    _pool = std::make_unique<ComponentPool<BulletCountBubble>>(
        [this] {
            GameObject* parent = _parent ? _parent.Get() : &gameObject();
            BulletCountBubble* bubble = scene().Instantiate(_template, parent)->GetComponent<BulletCountBubble>();
            SF_ASSERT(bubble, "the bubble template makes no BulletCountBubble");
            return bubble;
        },
        _amountInPool);
}

BulletCountBubble* BubblesPool::Take() { return _pool->Take(); }

}  // namespace sf
