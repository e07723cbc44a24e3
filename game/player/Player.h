// The character. For now it stands where it is put (the developer command "goto") and collects
// the money pickups its trigger volume touches; steering and carrying come with the courier.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace sf {

class MoneyPool;
class Transform;

class Player : public Component {
public:
    static constexpr float kCollectFlightTime = 0.7f;  ///< seconds a touched pickup flies

    /// Raised each time the character touches a money pickup.
    Event<> OnCollectMoney;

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
    void SetTriggerVolume(Collider* volume) { _triggerVolume = volume; }

    void OnTriggerEnter(Collider& self, Collider& other) override;

private:
    Transform* _moneyTakePoint = nullptr;  ///< a child of the character
    Collider* _triggerVolume = nullptr;    ///< on the character's own object
    Ref<MoneyPool> _moneyPool;
};

}  // namespace sf
