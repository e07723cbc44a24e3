#include "game/player/Player.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyPool.h"

namespace sf {

void Player::SetMoneyPool(MoneyPool* pool) { _moneyPool = pool; }

void Player::SetTriggerVolume(Collider* volume) {
    _triggerVolume = volume;
    ResourceCourier::SetTriggerVolume(volume);
}

void Player::Start() { ResourceCourier::Start(); }

Transform& Player::MoneyTakePoint() const { return _moneyTakePoint ? *_moneyTakePoint : transform(); }

void Player::OnTriggerEnter(Collider& self, Collider& other) {
    ResourceCourier::OnTriggerEnter(self, other);
    if (_triggerVolume && &self != _triggerVolume) return;
    // A pickup has a solid body collider and an always-on pickup trigger; only the trigger
    // counts, so one touch is one touch.
    if (Money* money = other.GetComponent<Money>(); money && money->IsPickupCollider(other)) {
        money->JumpToCollector(&MoneyTakePoint(), kCollectFlightTime);
        OnCollectMoney.Raise();
    }
}

void Player::OnTriggerExit(Collider& self, Collider& other) { ResourceCourier::OnTriggerExit(self, other); }

void Player::StartThrowMoney(Transform* moneyTarget) {
    if (MoneyPool* pool = _moneyPool.Get()) pool->Take()->PayJump(MoneyTakePoint().position(), moneyTarget);
}

bool Player::GoTo(std::string_view objectName) {
    GameObject* target = scene().Find(objectName);
    if (!target) return false;
    GoTo(target->transform().position());
    return true;
}

void Player::GoTo(Vec3 groundPoint) {
    transform().SetPosition({groundPoint.x, transform().position().y, groundPoint.z});
    // Standing still where it was put, not sliding on with an old velocity.
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetVelocity({});
}

}  // namespace sf
