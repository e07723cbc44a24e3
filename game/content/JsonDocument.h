// Parses the text of one content file. The text is outside input: an empty file, broken JSON,
// absurd nesting or a field given twice is a fault with its place, never a crash.
#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "game/content/ContentFaults.h"

namespace sf {

class JsonDocument {
public:
    JsonDocument() = delete;

    static constexpr int kMaxDepth = 32;
    static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

    /// Reads and parses a file; false after adding its faults.
    static bool Load(const std::string& path, ContentFaults& faults, nlohmann::ordered_json& out);
    /// Parses text; false after adding its faults. Text that is not JSON is one fault at the line
    /// and column where reading stopped ("line 3 column 10: not valid JSON"). A field given twice is
    /// a fault, but the document is still returned so that the rest of it is checked too.
    static bool Parse(const std::string& text, ContentFaults& faults, nlohmann::ordered_json& out);
};

}  // namespace sf
