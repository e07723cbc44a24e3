// The autoplay player: every frame it looks at the scene, picks what to do and writes the
// touches and presses for it into the input script that the game reads, and keeps a record
// of each level it plays. It calls nothing in the game that a finger could not reach.
#pragma once

#include <vector>

#include "game/bot/BotBrain.h"
#include "game/bot/BotHands.h"
#include "game/bot/BotRecord.h"
#include "game/bot/BotSight.h"
#include "game/bot/BotView.h"

namespace sf {

class Scene;
class ScriptedTouchSource;

class AutoPlayer {
public:
    /// Seconds the player program keeps its hands off after a person touched the screen.
    static constexpr double kPauseAfterTouch = 5;
    /// Game seconds after which a level still going counts as not finished.
    static constexpr double kLevelTimeLimit = 20 * 60;
    /// Frames between two full looks and choices (a tenth of a second, a person's reaction);
    /// the hands steer every frame from where the character is.
    static constexpr int kLookEvery = 6;
    /// Game seconds between two samples of the record.
    static constexpr double kSampleInterval = 0.5;

    AutoPlayer(BotPersona persona, ScriptedTouchSource& script);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    /// Before a frame: looks, decides and writes that frame's input.
    void Tick(const Scene& scene);
    /// A person touched the screen at game time `time`.
    void NoteLiveTouch(double time);

    const BotPersona& persona() const { return _brain.persona(); }
    /// Levels played to an end (won, lost or out of time), in order.
    const std::vector<BotRecord>& records() const { return _records; }
    /// The level being played, if any.
    const BotRecord* current() const { return _playing ? &_current : nullptr; }
    /// Wall-clock seconds spent in Tick, for the cost measure.
    double tickSeconds() const { return _tickSeconds; }
    const BotIntent& intent() const { return _intent; }

private:
    void Keep(const BotView& view);
    void OnSubtracted(int type, int amount);
    void OnAdded(int type, int amount);

    BotSight _sight;
    BotView _view;
    BotBrain _brain;
    BotHands _hands;
    BotIntent _intent;
    double _pausedUntil = -1;
    bool _sawTapToPlay = false;
    bool _sawPlayPress = false;  ///< tap to play was pressed for the level on screen

    bool _playing = false;
    BotRecord _current;
    std::vector<BotRecord> _records;
    double _startTime = 0;
    double _nextSample = 0;
    int _lastWave = 0;
    int _lastMergeSum = 0;
    int _lastCannonCount = 0;
    std::vector<int> _lastEnemies;
    double _tickSeconds = 0;
    int _ticks = 0;
};

}  // namespace sf
