#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/core/Scene.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/economy/ResourceHandler.h"
#include "game/services/Trace.h"

namespace sf {

AutoPlayer::AutoPlayer(BotPersona persona, ScriptedTouchSource& script) : _brain(persona), _hands(script) {
    // The counters a player reads: money in and money out.
    ResourceHandler::OnValueAdded.Add(
        this, [this](ResourceType type, int32_t amount) { OnAdded(static_cast<int>(type), amount); });
    ResourceHandler::OnValueSubtracted.Add(
        this, [this](ResourceType type, int32_t amount) { OnSubtracted(static_cast<int>(type), amount); });
}

AutoPlayer::~AutoPlayer() {
    ResourceHandler::OnValueAdded.Remove(this);
    ResourceHandler::OnValueSubtracted.Remove(this);
}

void AutoPlayer::OnAdded(int type, int amount) {
    if (_playing && type == static_cast<int>(ResourceType::Money)) _current.earned += amount;
}

void AutoPlayer::OnSubtracted(int type, int amount) {
    if (!_playing || type != static_cast<int>(ResourceType::Money)) return;
    _current.spent += amount;
    ++_current.purchases;
    // What was bought, as the player meant it.
    std::string what = _intent.rule;
    if (std::strcmp(_intent.rule, "upgrade") == 0 && _intent.press) what = _intent.press;
    _current.marks.push_back({_view.time - _startTime, "purchase", what + " " + std::to_string(amount)});
}

void AutoPlayer::NoteLiveTouch(double time) { _pausedUntil = time + kPauseAfterTouch; }

void AutoPlayer::Tick(const Scene& scene) {
    const auto started = std::chrono::steady_clock::now();
    if (_ticks++ % kLookEvery != 0) {
        _sight.Glance(_view);
    } else {
        _sight.Look(scene, _view);
        // A new level's tap-to-play: whatever was under way belongs to the last one.
        if (_view.tapToPlay && !_sawTapToPlay) _brain.Forget();
        _sawTapToPlay = _view.tapToPlay;
        const char* before = _intent.rule;
        _intent = _brain.Decide(_view);
        // The trace shows what the player meant whenever that changes.
        if (std::strcmp(before, _intent.rule) != 0)
            Trace::Emit("BotIntent", "rule", _intent.rule, "x", _intent.to.x, "z", _intent.to.z);
        Keep(_view);
    }
    if (_view.time < _pausedUntil) {
        _hands.Lift(_view.time);
    } else {
        const NavMeshSystem* nav = scene.GetSystem<NavMeshSystem>();
        _hands.Act(_view, _intent, nav ? nav->navMesh() : nullptr);
        _intent.tap = false;  // one tap, not one a frame until the next choice
    }
    _tickSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void AutoPlayer::Keep(const BotView& view) {
    if (!_playing) {
        // Play starts when tap to play has been pressed and the button has gone.
        if (!view.levelShown || view.tapToPlay || view.victory || view.loss || !_sawPlayPress) {
            _sawPlayPress = _sawPlayPress || (view.tapToPlay && std::strcmp(_intent.rule, "tap to play") == 0);
            return;
        }
        _sawPlayPress = false;
        _playing = true;
        _current = {};
        _current.levelIndex = view.levelIndex;
        _current.persona = persona().name;
        _startTime = view.time;
        _nextSample = view.time;
        _lastWave = -1;
        _lastEnemies = view.enemyIds;
        _lastMergeSum = 0;
        _lastCannonCount = 0;
        for (const auto& c : view.cannons) _lastMergeSum += c.level - 1;
        _lastCannonCount = static_cast<int>(view.cannons.size());
    }
    const double t = view.time - _startTime;

    // Kills: enemies of the wave that left it since the last look.
    for (int id : _lastEnemies)
        if (std::find(view.enemyIds.begin(), view.enemyIds.end(), id) == view.enemyIds.end()) ++_current.kills;
    _lastEnemies = view.enemyIds;
    // A wave starts when its first enemy shows (the counter moves on only once it is beaten).
    if (!view.enemies.empty() && view.wave != _lastWave) {
        _current.marks.push_back({t, "wave", "wave " + std::to_string(view.wave + 1)});
        _lastWave = view.wave;
    }
    // Merges: a cannon level more among as many (or fewer) standing cannons.
    int mergeSum = 0;
    for (const auto& c : view.cannons) mergeSum += c.level - 1;
    const int count = static_cast<int>(view.cannons.size());
    if (mergeSum > _lastMergeSum && count <= _lastCannonCount) {
        _current.merges += mergeSum - _lastMergeSum;
        _current.marks.push_back({t, "merge", "merge to level " + std::to_string(1 + mergeSum - _lastMergeSum)});
    }
    _lastMergeSum = mergeSum;
    _lastCannonCount = count;

    if (view.time >= _nextSample) {
        _nextSample += kSampleInterval;
        BotRecord::Sample s;
        s.time = t;
        s.wallet = view.wallet;
        s.baseHitPoints = view.baseHitPoints;
        s.enemiesAlive = static_cast<int>(view.enemies.size());
        for (const auto& c : view.cannons) {
            s.cannonsByLevel[static_cast<size_t>(std::clamp(c.level, 1, 3) - 1)]++;
            s.bullets += c.bullets;
        }
        _current.samples.push_back(s);
    }

    BotRecord::Result result = BotRecord::Result::Playing;
    if (view.victory)
        result = BotRecord::Result::Won;
    else if (view.loss)
        result = BotRecord::Result::Lost;
    else if (t > kLevelTimeLimit)
        result = BotRecord::Result::TimedOut;
    if (result == BotRecord::Result::Playing) return;
    _current.result = result;
    _current.time = t;
    _current.baseHitPoints = view.baseHitPoints;
    _current.marks.push_back({t, "result", BotRecord::ResultName(result)});
    _records.push_back(std::move(_current));
    _current = {};
    _playing = false;
}

}  // namespace sf
