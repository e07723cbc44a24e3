// The scene's bullets in flight, one pool per kind, filled up front so that shooting creates
// no objects after the start.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/common/ComponentPoolDictionary.h"
#include "game/data/BulletType.h"

namespace sf {

class Bullet;
struct BulletsList;

class BulletPool : public Component {
public:
    BulletPool();
    ~BulletPool() override;

    // Authored; read when the component wakes.
    /// The kinds and their templates (a content asset that outlives the level).
    void SetBulletsList(BulletsList* list) { _bulletsList = list; }
    /// Bullets made up front for each kind.
    void SetAmountInPool(int amount) { _amountInPool = amount; }

    /// A bullet of that kind: the one returned last, switched on, or a new one. A kind without
    /// a template is a caller error (throws std::out_of_range).
    Bullet* Take(BulletType type);
    /// A template for that kind exists.
    bool HasKind(BulletType type) const;

    void Awake() override;

private:
    Bullet* Create(BulletType type);

    BulletsList* _bulletsList = nullptr;
    int _amountInPool = 10;
    std::unique_ptr<ComponentPoolDictionary<BulletType, Bullet>> _poolDictionary;
};

}  // namespace sf
