// Keeps a following view over the map: on a wide window (a landscape screen) the view narrows
// until the ground it shows is no wider than the map, and it slides sideways, not past the map's
// left and right edges, so the land around the map never shows at the sides.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace sf {

class VirtualCamera;

class MapViewLimit : public Component {
public:
    static constexpr float kMinFieldOfView = 10;  ///< degrees, the narrowest the view gets

    /// The ground x range the camera at `position` looking along `rotation` sees on a screen of
    /// `aspect` (width over height) with a vertical field of view of `fieldOfView` degrees; false
    /// when a corner of the view does not meet the ground.
    static bool GroundSpanX(Vec3 position, Quat rotation, float fieldOfView, float aspect, float& minX, float& maxX);

    // Authored.
    /// The following camera; its followOffset and fieldOfView as authored are the base ones.
    void SetCamera(VirtualCamera* camera);
    /// The map's width (along x), centred on the origin.
    void SetMapWidth(float width) { _mapWidth = width; }

    void LateUpdate() override;

private:
    Ref<VirtualCamera> _camera;
    Vec3 _baseOffset{};
    float _baseFieldOfView = 40;
    float _mapWidth = 0;
};

}  // namespace sf
