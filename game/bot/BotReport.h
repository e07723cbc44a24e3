// The autoplay report: one self-contained HTML page (inline SVG, no script, nothing fetched)
// with a summary table and, for each level played, plots over game time of the wallet, the
// base's hit points, the enemies alive, the cannons by level and the bullets left, with
// purchases, merges, wave starts and the result marked.
#pragma once

#include <string>
#include <vector>

#include "game/bot/BotRecord.h"

namespace sf {

class BotReport {
public:
    static std::string Html(const std::vector<BotRecord>& records);
    /// Writes the page; false with `error` when the file cannot be written in full.
    static bool Write(const std::string& path, const std::vector<BotRecord>& records, std::string& error);
};

}  // namespace sf
