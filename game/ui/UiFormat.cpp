/*
 * Copies the format from left to right in one pass, writing the digits wherever a slot stood.
 */
#include "game/ui/UiFormat.h"

namespace sf {

std::string UiFormat::Format(std::string_view format, long long value) {
    constexpr std::string_view kSlot = "{0}";
    const std::string digits = std::to_string(value);
    std::string out;
    out.reserve(format.size() + digits.size());
    size_t from = 0;
    for (size_t at = format.find(kSlot); at != std::string_view::npos; at = format.find(kSlot, from)) {
        out.append(format.substr(from, at - from));
        out.append(digits);
        from = at + kSlot.size();
    }
    // The tail after the last slot, or the whole text when there is none.
    out.append(format.substr(from));
    return out;
}

}  // namespace sf
