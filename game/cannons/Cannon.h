// A cannon. For now only its carried, boxed form exists: a machine makes it and couriers carry
// it; deploying, shooting and merging come with the deployed cannon.
#pragma once

#include "game/carrying/Resource.h"
#include "game/cannons/CannonSettings.h"

namespace sf {

class BulletPool;

class Cannon : public Resource {
public:
    /// Called by the machine right after making the cannon.
    void Init(BulletPool* pool, const CannonSettings* settings) {
        _pool = pool;
        _settings = settings;
    }
    const CannonSettings* Settings() const { return _settings; }
    int CurrentBulletsCount() const { return _currentBulletsCount; }
    Cannon* AsCannon() override { return this; }
    int CannonLevel() const override { return _settings ? _settings->Level : 0; }

private:
    BulletPool* _pool = nullptr;  ///< not used until cannons shoot
    const CannonSettings* _settings = nullptr;
    int _currentBulletsCount = 0;
};

}  // namespace sf
