// A set of the 32 object layers, as one bit per layer.
#pragma once

#include <cstdint>

namespace sf {

struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits) : value(bits) {}

    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u) != 0; }
    constexpr bool operator==(const LayerMask&) const = default;
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }

    /// The mask holding exactly the given layers (0..31; others are ignored).
    template <typename... L> static constexpr LayerMask Of(L... layers) {
        uint32_t bits = 0;
        ((bits |= (layers >= 0 && layers < 32) ? (1u << layers) : 0u), ...);
        return LayerMask(bits);
    }
    static constexpr LayerMask Everything() { return LayerMask(~0u); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
};

}  // namespace sf
