/*
 * Recolours a cannon's range disc and outline when its level differs from the last one applied,
 * which is checked every late update. SetParts resets that level to 0, so new colours take effect
 * too.
 */
#include "game/cannons/CannonRangeColors.h"

#include <algorithm>

#include "game/cannons/Cannon.h"
#include "game/common/LineDrawing.h"

namespace sf {

void CannonRangeColors::SetParts(Cannon* cannon, LineDrawing* line, std::vector<Color> discColors, float lineAlpha) {
    _cannon = cannon;
    _line = line;
    _discColors = std::move(discColors);
    _lineAlpha = lineAlpha;
    _shownLevel = 0;
}

void CannonRangeColors::LateUpdate() {
    if (!_cannon) return;
    const int level = _cannon->CannonLevel();
    if (level != _shownLevel) Apply(level);
}

void CannonRangeColors::Apply(int level) {
    _shownLevel = level;
    if (level < 1 || _discColors.empty()) return;
    // Levels beyond the list reuse its last colour: with three colours, level 1 takes index 0 and
    // level 5 takes index 2.
    const size_t index = std::min(static_cast<size_t>(level - 1), _discColors.size() - 1);
    const Color disc = _discColors[index];
    _cannon->SetColor(disc);
    if (_line) _line->color = {disc.r, disc.g, disc.b, _lineAlpha};
}

}  // namespace sf
