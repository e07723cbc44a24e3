// Paints a cannon's range disc and outline in the colour of the level it has now: a merge
// raises the level, and the range then reads as the new level's at once.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sf {

class Cannon;
class LineDrawing;

class CannonRangeColors : public Component {
public:
    // Authored: parts of the cannon's own tree.
    /// `discColors[i]` is the disc of level i + 1; a higher level keeps the last one.
    void SetParts(Cannon* cannon, LineDrawing* line, std::vector<Color> discColors, float lineAlpha);

    void LateUpdate() override;

private:
    void Apply(int level);

    Cannon* _cannon = nullptr;
    LineDrawing* _line = nullptr;
    std::vector<Color> _discColors;
    float _lineAlpha = 1;
    int _shownLevel = 0;  ///< the level the colours were last set for
};

}  // namespace sf
