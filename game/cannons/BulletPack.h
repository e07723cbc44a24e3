// A carried pack of bullets. It has no behaviour of its own: stacks, couriers and receivers
// recognise it by its class.
#pragma once

#include "game/cannons/BulletPackSettings.h"
#include "game/carrying/Resource.h"

namespace sf {

class BulletPack : public Resource {
public:
    void Init(const BulletPackSettings* settings) { _settings = settings; }
    const BulletPackSettings* Settings() const { return _settings; }
    bool IsBulletPack() const override { return true; }

private:
    const BulletPackSettings* _settings = nullptr;
};

}  // namespace sf
