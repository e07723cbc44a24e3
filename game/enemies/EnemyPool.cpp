/*
 * Fills a pool for each enemy type with instances of that type's template and hands them out by
 * type; Init must run before Take.
 */
#include "game/enemies/EnemyPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySettings.h"

namespace sf {

EnemyPool::EnemyPool() = default;
EnemyPool::~EnemyPool() = default;

void EnemyPool::Init(const std::vector<const EnemySettings*>& settingsList) {
    _poolDictionary =
        std::make_unique<ComponentPoolDictionary<EnemyType, Enemy>>(static_cast<int>(settingsList.size()));
    // The factory keeps the settings pointer, so the settings must outlive the pool, though the
    // list need not.
    for (const EnemySettings* settings : settingsList)
        _poolDictionary->Add(
            settings->Type, [this, settings] { return Create(*settings); }, settings->CountInPool);
}

Enemy* EnemyPool::Take(EnemyType type) { return _poolDictionary->Take(type); }

Enemy* EnemyPool::Create(const EnemySettings& settings) {
    GameObject* obj = scene().Instantiate(settings.enemyTemplate, &gameObject());
    Enemy* enemy = obj->GetComponent<Enemy>();
    enemy->Init(settings.HitPoints, settings.Damage, settings.Cooldown, settings.Speed);
    // Capacity is read at creation; changing it later does not reach enemies already made.
    enemy->ReserveRoute(_routeCapacity);
    return enemy;
}

}  // namespace sf
