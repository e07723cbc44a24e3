/*
 * Makes one check when the level starts and never repeats it, so the price, pool and landing must
 * be set before Start runs.
 */
#include "game/machines/StartingMoneyTopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/cannons/Cannon.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyPool.h"
#include "game/economy/ResourceHandler.h"

namespace sf {

void StartingMoneyTopUp::SetMoneyPool(MoneyPool* pool) { _moneyPool = pool; }
void StartingMoneyTopUp::SetLanding(Transform* landing) { _landing = landing; }

void StartingMoneyTopUp::Start() {
    _given = 0;
    if (_cheapestCannon <= 0) return;
    const int32_t money = ResourceHandler::GetResourceCount(ResourceType::Money);
    if (money >= _cheapestCannon || scene().FindObjectOfType<Cannon>()) return;
    MoneyPool* pool = _moneyPool.Get();
    Transform* landing = _landing.Get();
    // Given() stays 0 on this path too, since the amount is stored only once a pickup can be
    // tossed.
    if (!pool || !landing) return;
    // With a price of 50 and 30 in the wallet the pickup is worth 20; the return above keeps the
    // amount positive.
    _given = _cheapestCannon - money;
    Log::InfoF("StartingMoneyTopUp: ", money, " of money is less than the cheapest cannon (", _cheapestCannon,
               "); a pickup of ", _given, " lies beside the character");
    pool->Take()->InitJump(_given, landing->position() + Vec3{0, 1, 0}, landing);
}

}  // namespace sf
