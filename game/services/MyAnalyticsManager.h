// The one place game code reports what the player does: lifetime counters kept in the preference
// store, funnel steps, and level start / win / fail / restart reports, each logged and forwarded
// to the publisher's analytics. Every operation is static and never fails towards the caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace sf {

class MyAnalyticsManager : public Component {
public:
    static constexpr std::string_view kTotalLevelStartCounterKey = "Analytics_TotalLevelStartCounter";
    static constexpr std::string_view kLevelIncrementalNumberKey = "Analytics_LevelIncrementalNumber";
    static constexpr std::string_view kLevelPreviousNumberKey = "Analytics_LevelPreviousNumber";
    static constexpr std::string_view kSessionCounterKey = "Analytics_SessionCounter";

    /// Raised when a level starts and when it ends (the level length timer listens).
    static inline Event<> OnLevelStart;
    static inline Event<> OnLevelFinish;

    /// A named step of the player's progress; logged only, no counter changes.
    static void FunnelEvent(std::string_view currentStepName);
    static void SetUniqueLevelsCount(int count);
    static void SetLevelsRandomizer(bool randomizer);
    static void LevelStart(std::string levelRealName, std::string levelType, std::string levelDiff);
    static void LevelWin(int score);
    static void LevelFailed(int progress, int score);
    static void LevelRestart(bool gameScreen);

    // Read-only views of the state the reports carry.
    static int totalLevelStartCounter();
    static int levelIncrementalNumber();
    static int sessionCounter();
    static int levelLoop() { return _levelLoop; }
    static bool levelRandom() { return _levelRandom; }
    static bool IsRestart() { return _isRestart; }
    static const std::string& levelCurrentName() { return _levelCurrentName; }
    static MyAnalyticsManager* instance() { return _instance; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void EnsureLoaded();
    static nlohmann::ordered_json Counters();
    static nlohmann::ordered_json LevelFields();
    static void Reset();

    static inline MyAnalyticsManager* _instance = nullptr;
    static inline int _totalLevelStartCounter = 0;
    static inline int _totalUniqueLevelsCount = 0;
    static inline int _levelIncrementalNumber = 0;
    static inline std::string _levelCurrentName;
    static inline std::string _levelDifficulty;
    static inline bool _levelRandomizer = false;
    static inline std::string _levelPreviousNumber;
    static inline int _levelLoop = 1;
    static inline bool _levelRandom = false;
    static inline bool _isRestart = false;
    static inline std::string _levelType;
    static inline int _sessionCounter = 0;
    // The stored counters are read once per run, by the first report or by the live component,
    // so a report made before the component wakes never overwrites them with zeros.
    static inline bool _loaded = false;
    static const bool _registered;
};

}  // namespace sf
