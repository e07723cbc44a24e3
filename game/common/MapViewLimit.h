// Keeps a following view no wider than the map: on a wide window (a landscape screen) the view
// narrows until the ground it shows is no wider than the map. Where it looks, held on the map's
// edges, is the followed point's business (the level's FollowFraming, with the same field of view).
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
    /// The widest view up to `fieldOfView` whose ground is no wider than `mapWidth` (the span does
    /// not depend on where the camera stands, only on how it is turned and how high it is).
    static float FittingFieldOfView(Vec3 position, Quat rotation, float fieldOfView, float aspect, float mapWidth);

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
