// Keeps a level from starting stuck: with less money than the cheapest cannon on sale and no
// cannon anywhere on the level, the gun's slow kills are the only way on (a restart brings the
// same wallet back). At its start it tosses the difference out as a pickup beside the character.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {

class MoneyPool;
class Transform;

class StartingMoneyTopUp : public Component {
public:
    /// The pickup tossed at the start, or 0 when the wallet sufficed or a cannon stood.
    int32_t Given() const { return _given; }

    // Authored.
    /// The price of the cheapest cannon the level's machines make; 0: the level sells none.
    void SetCheapestCannon(int32_t cost) { _cheapestCannon = cost; }
    void SetMoneyPool(MoneyPool* pool);
    /// Where the pickup lands (beside the character's start).
    void SetLanding(Transform* landing);

    void Start() override;

private:
    int32_t _cheapestCannon = 0;
    int32_t _given = 0;
    Ref<MoneyPool> _moneyPool;
    Ref<Transform> _landing;
};

}  // namespace sf
