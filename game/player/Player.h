// The character the user steers: a courier (takes from machines, hands to receivers) that also
// collects the money pickups it touches and throws money into pay zones. It can be put on a
// named object's spot (the developer command "goto").
#pragma once

#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/carrying/ResourceCourier.h"

namespace sf {

class MoneyPool;
class Transform;

class Player : public ResourceCourier {
public:
    static constexpr float kCollectFlightTime = 0.7f;  ///< seconds a touched pickup flies

    /// Raised each time the character touches a money pickup.
    Event<> OnCollectMoney;

    bool IsPlayer() const override { return true; }

    /// Throws a worthless coin from the money take point into `moneyTarget` (paying).
    void StartThrowMoney(Transform* moneyTarget);
    /// Puts the character on the ground point of the active object of that name; false when
    /// there is none (the developer command "goto").
    bool GoTo(std::string_view objectName);
    void GoTo(Vec3 groundPoint);

    Transform& MoneyTakePoint() const;

    // Authored.
    void SetMoneyTakePoint(Transform* point) { _moneyTakePoint = point; }
    void SetMoneyPool(MoneyPool* pool);
    /// The trigger volume that touches things; the body's solid collider touches nothing.
    void SetTriggerVolume(Collider* volume);

    void Start() override;
    void OnTriggerEnter(Collider& self, Collider& other) override;
    void OnTriggerExit(Collider& self, Collider& other) override;

private:
    Transform* _moneyTakePoint = nullptr;  ///< a child of the character
    Collider* _triggerVolume = nullptr;    ///< on the character's own object
    Ref<MoneyPool> _moneyPool;
};

}  // namespace sf
