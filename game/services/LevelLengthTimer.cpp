/*
 * Times a level from two analytics events: the start stamps the clock and the finish freezes the
 * elapsed seconds. The state is static, so Value() needs no instance, but an enabled component
 * must be listening for the events to reach it.
 */
#include "game/services/LevelLengthTimer.h"

#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "game/services/MyAnalyticsManager.h"

namespace sf {

const bool LevelLengthTimer::_registered = StaticState::Register(&LevelLengthTimer::Reset);

void LevelLengthTimer::Reset() {
    _startTime = 0;
    _value = 0;
    _running = false;
}

// Started at 10 and read at 12.5, this gives 2.5; a finish at 14 fixes it at 4.
float LevelLengthTimer::Value() { return _running ? static_cast<float>(Time::time() - _startTime) : _value; }

void LevelLengthTimer::OnEnable() {
    _subscriptions.emplace_back(MyAnalyticsManager::OnLevelStart.Add(this, &LevelLengthTimer::LevelStarted));
    _subscriptions.emplace_back(MyAnalyticsManager::OnLevelFinish.Add(this, &LevelLengthTimer::LevelFinished));
}

void LevelLengthTimer::OnDisable() { _subscriptions.clear(); }

void LevelLengthTimer::LevelStarted() {
    _startTime = Time::time();
    _value = 0;
    _running = true;
}

void LevelLengthTimer::LevelFinished() {
    // A second finish (a restart after a loss) keeps the length of the attempt.
    if (!_running) return;
    _value = static_cast<float>(Time::time() - _startTime);
    _running = false;
}

}  // namespace sf
