// Fills the "{0}" of an interface text ("LEVEL {0}") with a number.
#pragma once

#include <string>
#include <string_view>

namespace sf {

class UiFormat {
public:
    UiFormat() = delete;

    /// `format` with every "{0}" replaced by `value` in decimal digits.
    static std::string Format(std::string_view format, long long value);
};

}  // namespace sf
