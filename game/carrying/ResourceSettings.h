// The data asset every carried kind shares: what one item costs at its machine and what the
// bin pays back for it. Bullet packs and cannons extend it with their own settings.
#pragma once

#include <cstdint>
#include <string>

namespace sf {

struct ResourceSettings {
    virtual ~ResourceSettings() = default;

    std::string id;    ///< the asset's id in the content files
    int32_t Cost = 0;  ///< money per item, charged by the pay zone and refunded by the bin
};

}  // namespace sf
