/*
 * Builds one pool per listed bullet kind when the component wakes and hands bullets out by kind.
 * The pools make their bullets through Create, which instantiates the kind's template under this
 * object. Take relies on Awake having run, since the dictionary is made there.
 */
#include "game/cannons/BulletPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/cannons/Bullet.h"
#include "game/cannons/BulletsList.h"

namespace sf {

BulletPool::BulletPool() = default;
BulletPool::~BulletPool() = default;

void BulletPool::Awake() {
    if (!_bulletsList) {
        Log::ErrorF("BulletPool '", gameObject().name(), "': no bullets list; nothing can be fired");
        // The empty dictionary leaves Take something to call; HasKind answers false without a
        // list, so a cannon that asks first does not get as far as Take.
        _poolDictionary = std::make_unique<ComponentPoolDictionary<BulletType, Bullet>>(0);
        return;
    }
    const auto& map = _bulletsList->BulletsMap();
    _poolDictionary = std::make_unique<ComponentPoolDictionary<BulletType, Bullet>>(static_cast<int>(map.size()));
    for (const auto& [type, bulletTemplate] : map) {
        (void)bulletTemplate;
        // A plain copy for the lambda, which the pool keeps beyond this loop step.
        const BulletType kind = type;
        _poolDictionary->Add(
            kind, [this, kind] { return Create(kind); }, _amountInPool);
    }
}

Bullet* BulletPool::Take(BulletType type) { return _poolDictionary->Take(type); }

bool BulletPool::HasKind(BulletType type) const {
    return _bulletsList && _poolDictionary && _bulletsList->BulletsMap().contains(type);
}

Bullet* BulletPool::Create(BulletType type) {
    // Looked up again at every creation, like the first fill.
    const BulletTemplate& bulletTemplate = _bulletsList->BulletsMap().at(type);
    GameObject* obj = scene().Instantiate(bulletTemplate.Object, &gameObject());
    Bullet* bullet = obj->GetComponent<Bullet>();
    SF_ASSERT(bullet, "a bullet template makes no Bullet");
    return bullet;
}

}  // namespace sf
