// Small drawing tools shared by components: the range circle around a cannon.
#pragma once

namespace sf {

class GameObject;
class LineDrawing;

class GameObjectExtension {
public:
    static constexpr int kCirclePoints = 91;       ///< the last repeats the first, closing the circle
    static constexpr float kCircleHeight = 0.15f;  ///< metres above the local ground plane

    /// Fills `line` with a circle of `radius` around its object, in the object's own space,
    /// `lineWidth` wide. `container` is not used.
    static void DrawCircle(GameObject* container, float radius, float lineWidth, LineDrawing& line);
};

}  // namespace sf
