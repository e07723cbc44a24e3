/*
 * Turns level and session moments into log lines and publisher reports, with lifetime counters
 * mirrored in the preference store. The state is static; the component's part is to count a
 * session in Awake and report it in Start. LevelStart updates and saves the counters, reports,
 * then raises OnLevelStart. LevelWin, LevelFailed and a LevelRestart during play raise
 * OnLevelFinish first and then read LevelLengthTimer for the length. Public static calls that
 * touch stored counters run EnsureLoaded first, so they do not depend on the component having
 * woken.
 */
#include "game/services/MyAnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/LevelLengthTimer.h"
#include "game/services/PublisherAnalytics.h"
#include "game/services/Trace.h"

namespace sf {

const bool MyAnalyticsManager::_registered = StaticState::Register(&MyAnalyticsManager::Reset);

// Clearing _loaded makes the next use read the counters from the store again; without that, the
// zeros set here would be counted up and written back. Event listeners are dropped too and have to
// subscribe anew.
void MyAnalyticsManager::Reset() {
    _instance = nullptr;
    OnLevelStart.Clear();
    OnLevelFinish.Clear();
    _totalLevelStartCounter = 0;
    _totalUniqueLevelsCount = 0;
    _levelIncrementalNumber = 0;
    _levelCurrentName.clear();
    _levelDifficulty.clear();
    _levelRandomizer = false;
    _levelPreviousNumber.clear();
    _levelLoop = 1;
    _levelRandom = false;
    _isRestart = false;
    _levelType.clear();
    _sessionCounter = 0;
    _loaded = false;
}

void MyAnalyticsManager::EnsureLoaded() {
    if (_loaded) return;
    _loaded = true;
    _levelIncrementalNumber = PlayerPrefs::GetInt(kLevelIncrementalNumberKey, 0);
    _totalLevelStartCounter = PlayerPrefs::GetInt(kTotalLevelStartCounterKey, 0);
    _levelPreviousNumber = PlayerPrefs::GetString(kLevelPreviousNumberKey, "");
    _sessionCounter = PlayerPrefs::GetInt(kSessionCounterKey, 0);
}

int MyAnalyticsManager::totalLevelStartCounter() {
    EnsureLoaded();
    return _totalLevelStartCounter;
}
int MyAnalyticsManager::levelIncrementalNumber() {
    EnsureLoaded();
    return _levelIncrementalNumber;
}
int MyAnalyticsManager::sessionCounter() {
    EnsureLoaded();
    return _sessionCounter;
}

void MyAnalyticsManager::Awake() {
    // A second component neither takes over nor counts another session.
    if (_instance) return;
    _instance = this;
    EnsureLoaded();
    _sessionCounter += 1;
    // Stored now, written to disk with the next save (the level start's, or the quit's): a
    // save here would sync the store to disk on the way to every start's first frame.
    PlayerPrefs::SetInt(kSessionCounterKey, _sessionCounter);
}

void MyAnalyticsManager::Start() {
    // Passing this test means Awake ran on this component, so the counters are loaded and the
    // session is already counted. A stored count of 0 became 1 there, which selects session_first.
    if (_instance != this) return;
    PublisherAnalytics::Report(_sessionCounter == 1 ? "session_first" : "session_start",
                               nlohmann::ordered_json::object(), Counters());
}

void MyAnalyticsManager::OnDestroy() {
    // A duplicate being destroyed must not unregister the live component.
    if (_instance == this) _instance = nullptr;
}

// Reads the fields as they are, without loading, so callers must have run EnsureLoaded or Awake
// before.
nlohmann::ordered_json MyAnalyticsManager::Counters() {
    return {{"totalLevelStartCounter", _totalLevelStartCounter},
            {"levelIncrementalNumber", _levelIncrementalNumber},
            {"sessionCounter", _sessionCounter},
            {"levelLoop", _levelLoop}};
}

nlohmann::ordered_json MyAnalyticsManager::LevelFields() {
    return {{"levelNumber", _levelIncrementalNumber},
            {"levelName", _levelCurrentName},
            {"levelType", _levelType},
            {"levelDiff", _levelDifficulty}};
}

void MyAnalyticsManager::FunnelEvent(std::string_view currentStepName) {
    Log::InfoF("Analytics - Funnel: ", currentStepName);
    Trace::Emit("Funnel", "name", std::string(currentStepName));
}

// Kept in memory only and used by the next LevelStart; the loop and random values already computed
// do not change.
void MyAnalyticsManager::SetUniqueLevelsCount(int count) { _totalUniqueLevelsCount = count; }

void MyAnalyticsManager::SetLevelsRandomizer(bool randomizer) { _levelRandomizer = randomizer; }

void MyAnalyticsManager::LevelStart(std::string levelRealName, std::string levelType, std::string levelDiff) {
    EnsureLoaded();
    _levelCurrentName = std::move(levelRealName);
    _levelType = std::move(levelType);
    _levelDifficulty = std::move(levelDiff);

    _totalLevelStartCounter += 1;
    PlayerPrefs::SetInt(kTotalLevelStartCounterKey, _totalLevelStartCounter);
    // Every start raises the total, but the incremental number moves only when the name differs
    // from the last one started, even across runs. From an empty store, starting A, A, B gives a
    // total of 3 and an incremental number of 2.
    if (_levelPreviousNumber != _levelCurrentName) {
        _levelPreviousNumber = _levelCurrentName;
        PlayerPrefs::SetString(kLevelPreviousNumberKey, _levelPreviousNumber);
        _levelIncrementalNumber += 1;
        PlayerPrefs::SetInt(kLevelIncrementalNumberKey, _levelIncrementalNumber);
        // A different level is a fresh attempt, not a restart.
        _isRestart = false;
    }
    PlayerPrefs::Save();

    // Integer division: with 10 unique levels, number 5 gives loop 1 and number 25 gives loop 3. A
    // count of 0 or less skips the division and stays at loop 1.
    _levelLoop = _totalUniqueLevelsCount > 0 ? _levelIncrementalNumber / _totalUniqueLevelsCount + 1 : 1;
    // With the randomizer on and 10 unique levels, number 11 is the first one marked random.
    _levelRandom = _levelRandomizer && _totalUniqueLevelsCount < _levelIncrementalNumber;

    Log::InfoF("Analytics - LevelStart: currentLevel: ", _levelIncrementalNumber, " levelName: ", _levelCurrentName,
               " totalLevelsPlayed: ", _totalLevelStartCounter, " levelLoop: ", _levelLoop,
               " levelDiff: ", _levelDifficulty, " levelRandom: ", _levelRandom ? "true" : "false");
    nlohmann::ordered_json fields = LevelFields();
    fields["levelLoop"] = _levelLoop;
    fields["levelRandom"] = _levelRandom;
    PublisherAnalytics::Report("level_start", fields, Counters());
    // Raised last, so listeners already see the new level's name and counters.
    OnLevelStart.Raise();
}

void MyAnalyticsManager::LevelWin(int score) {
    EnsureLoaded();
    // Must come before the time is read: the timer's listener freezes the length here, so the log
    // line and the report carry the same final value.
    OnLevelFinish.Raise();
    const float time = LevelLengthTimer::Value();
    Log::InfoF("Analytics - LevelWin: currentLevel: ", _levelIncrementalNumber, " levelName: ", _levelCurrentName,
               " totalLevelsPlayed: ", _totalLevelStartCounter, " score: ", score, " time: ", time,
               " progress: 100 levelDiff: ", _levelDifficulty);
    nlohmann::ordered_json fields = LevelFields();
    fields["result"] = "win";
    fields["score"] = score;
    fields["time"] = time;
    fields["progress"] = 100;
    PublisherAnalytics::Report("level_finish", fields, Counters());
}

void MyAnalyticsManager::LevelFailed(int progress, int score) {
    EnsureLoaded();
    OnLevelFinish.Raise();
    const float time = LevelLengthTimer::Value();
    // LevelRestart sets the flag, and a LevelStart under another name clears it. A failure after
    // restarting the same level is therefore reported as restart.
    const char* result = _isRestart ? "restart" : "lose";
    Log::InfoF("Analytics - LevelFailed: currentLevel: ", _levelIncrementalNumber, " levelName: ", _levelCurrentName,
               " totalLevelsPlayed: ", _totalLevelStartCounter, " score: ", score, " time: ", time,
               " progress: ", progress, " levelDiff: ", _levelDifficulty, " Result: ", result);
    // The names are copied from the last LevelStart, so a finish describes that level.
    nlohmann::ordered_json fields = LevelFields();
    fields["result"] = result;
    fields["score"] = score;
    fields["time"] = time;
    fields["progress"] = progress;
    PublisherAnalytics::Report("level_finish", fields, Counters());
}

void MyAnalyticsManager::LevelRestart(bool gameScreen) {
    EnsureLoaded();
    // Set before anything is reported and left standing, so a later LevelFailed can tell a restart
    // from a loss.
    _isRestart = true;
    Log::InfoF("Analytics - LevelRestart: currentLevel: ", _levelIncrementalNumber, " levelName: ", _levelCurrentName,
               " gameScreen: ", gameScreen ? "true" : "false");
    PublisherAnalytics::Report("level_restart", LevelFields(), Counters());
    // When false, the level_restart report is the only one sent, and the timer is left alone. When
    // true, a level_finish follows it, without score or progress.
    if (gameScreen) {
        // Restarting during play ends the attempt too.
        OnLevelFinish.Raise();
        nlohmann::ordered_json fields = LevelFields();
        fields["result"] = "restart";
        fields["time"] = LevelLengthTimer::Value();
        PublisherAnalytics::Report("level_finish", fields, Counters());
    }
}

}  // namespace sf
