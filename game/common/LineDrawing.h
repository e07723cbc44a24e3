// A line through points, drawn each frame while enabled as a flat ribbon in immediate mode:
// the game's counterpart of an authored line renderer (the range outline of a cannon).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ScopedConnection.h"
#include "engine/render/RenderTypes.h"

namespace sf {

class Camera;

class LineDrawing : public Component {
public:
    /// Points in the object's own space when false (the default here), in world space when true.
    bool useWorldSpace = false;
    float startWidth = 0.1f;  ///< metres (local units when not in world space)
    float endWidth = 0.1f;    ///< metres; the ribbon is drawn at the mean of both widths
    Color color = Color::White();
    CompareFunction depthTest = CompareFunction::LessEqual;
    BlendMode blend = BlendMode::Transparent;

    /// Replaces the points; the storage is kept, so refilling with as many points allocates nothing.
    void SetPositions(const Vec3* points, int count);
    int positionCount() const { return static_cast<int>(_points.size()); }
    Vec3 GetPosition(int index) const { return _points.at(static_cast<size_t>(index)); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCamera(Camera& camera);

    std::vector<Vec3> _points;
    ScopedConnection _beginCameraRendering;
};

}  // namespace sf
