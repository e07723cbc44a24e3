/*
 * Formats a level's record as one line of text.
 */
#include "game/bot/BotRecord.h"

#include <cstdio>

namespace sf {

const char* BotRecord::ResultName(Result result) {
    switch (result) {
        case Result::Playing: return "playing";
        case Result::Won: return "won";
        case Result::Lost: return "lost";
        case Result::TimedOut: return "timeout";
    }
    return "playing";
}

std::string BotRecord::Line() const {
    char line[256];
    // snprintf stops at 255 characters plus the terminator, so a very long persona name shortens
    // the line instead of overrunning the buffer.
    std::snprintf(line, sizeof line,
                  "level %d  %s  %s  time %.1f s  kills %d  earned %d  spent %d  purchases %d  base hp %d", levelIndex,
                  persona.c_str(), ResultName(result), time, kills, earned, spent, purchases, baseHitPoints);
    return line;
}

}  // namespace sf
