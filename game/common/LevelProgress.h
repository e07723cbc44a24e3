// A bar's value: current, empty and full. Copied when passed; the level's progress and hit-point
// events carry it to the bars.
#pragma once

namespace sf {

class LevelProgress {
public:
    constexpr LevelProgress() = default;
    constexpr LevelProgress(float current, float minValue, float maxValue)
        : CurrentValue(current), _minValue(minValue), _maxValue(maxValue) {}

    float CurrentValue = 0;

    constexpr float minValue() const { return _minValue; }
    constexpr float maxValue() const { return _maxValue; }
    /// Not clamped: a current value outside [min, max] gives a value outside [0, 1]. Undefined
    /// when min equals max (levels always have enemies and a base with hit points).
    constexpr float Progress() const { return (CurrentValue - _minValue) / (_maxValue - _minValue); }

private:
    float _minValue = 0;
    float _maxValue = 0;
};

}  // namespace sf
