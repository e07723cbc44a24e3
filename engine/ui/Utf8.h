// UTF-8 to code points. A malformed sequence decodes to U+FFFD and decoding goes on.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sf {

// Decodes UTF-8 one code point at a time: Next takes the length from the lead byte, adds six bits
// from each continuation byte and checks the result, and Decode repeats this to the end of the
// text. Next moves `i` on by at least one byte, so the loop ends; `i` must be below s.size() on
// entry.
class Utf8 {
public:
    static constexpr uint32_t kReplacement = 0xFFFD;

    static void Decode(std::string_view s, std::vector<uint32_t>& out) {
        out.clear();
        size_t i = 0;
        while (i < s.size()) out.push_back(Next(s, i));
    }

    /// Decodes the code point at `i` and moves `i` past it.
    static uint32_t Next(std::string_view s, size_t& i) {
        auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
        uint8_t b0 = byte(i);
        int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
        if (len == 0) {
            ++i;
            return kReplacement;
        }
        if (len == 1) {
            ++i;
            return b0;
        }
        if (i + static_cast<size_t>(len) > s.size()) {
            i = s.size();
            return kReplacement;
        }
        // Keeps the lead byte's payload: for E2 82 AC the mask is 0x0F, and cp goes 0x2, 0x82,
        // 0x20AC.
        uint32_t cp = b0 & (0x7Fu >> len);
        for (int k = 1; k < len; ++k) {
            uint8_t b = byte(i + static_cast<size_t>(k));
            if ((b & 0xC0) != 0x80) {
                // Stops at the offending byte without consuming it, since it may start the next
                // code point.
                i += static_cast<size_t>(k);
                return kReplacement;
            }
            cp = (cp << 6) | (b & 0x3Fu);
        }
        i += static_cast<size_t>(len);
        // Smallest value allowed per length, which refuses overlong forms: C0 80 gives 0, below
        // 0x80.
        static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
        return cp;
    }
};

}  // namespace sf
