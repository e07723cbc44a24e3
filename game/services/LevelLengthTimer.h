// Measures how long the current level has been played, between the analytics manager's level
// start and level finish, in game seconds.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ScopedConnection.h"

namespace sf {

class LevelLengthTimer : public Component {
public:
    /// Seconds since the level started while it runs; its whole length once it has finished.
    static float Value();

    void OnEnable() override;
    void OnDisable() override;

private:
    void LevelStarted();
    void LevelFinished();
    static void Reset();

    static inline double _startTime = 0;
    static inline float _value = 0;
    static inline bool _running = false;
    static const bool _registered;

    /// The analytics manager's level start and finish, while enabled.
    std::vector<ScopedConnection> _subscriptions;
};

}  // namespace sf
