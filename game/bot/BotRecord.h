// What one level played by the autoplay player came to, and how it went over game time: the
// summary line and the samples and marks that the report draws.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace sf {

struct BotRecord {
    enum class Result { Playing, Won, Lost, TimedOut };

    struct Sample {
        double time = 0;  ///< seconds since tap to play
        int wallet = 0;
        int baseHitPoints = 0;
        int enemiesAlive = 0;
        std::array<int, 3> cannonsByLevel{};  ///< deployed cannons of level 1, 2, 3
        int bullets = 0;                      ///< in all deployed cannons
    };
    struct Mark {
        double time = 0;
        std::string kind;  ///< "purchase", "merge", "wave", "result"
        std::string label;
    };

    int levelIndex = 0;
    std::string persona;
    Result result = Result::Playing;
    double time = 0;  ///< game seconds from tap to play to the end window
    int kills = 0;
    int earned = 0;
    int spent = 0;
    int purchases = 0;
    int merges = 0;
    int baseHitPoints = 0;
    std::vector<Sample> samples;
    std::vector<Mark> marks;

    static const char* ResultName(Result result);
    /// "level 1  careful  won  time 181.2 s  kills 42  earned 620  spent 580  purchases 14  base hp 300"
    std::string Line() const;
};

}  // namespace sf
