// The perspective camera that draws the scene. Screen points are pixels of the current
// screen with y up; their z is the depth along the camera's forward (negative = behind).
// With virtual cameras in the scene, the camera brain moves the main camera each frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sf {

struct Ray {
    Vec3 origin;
    Vec3 direction;  ///< unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float fieldOfView = 40.0f;  ///< vertical, degrees
    float nearClip = 0.3f;      ///< scene units
    float farClip = 300.0f;     ///< scene units
    Color backgroundColor = Color::Hex(0x8fc6e8);
    bool isMain = true;  ///< candidate for Camera::main()

    /// The first enabled main camera of the active scene, or nullptr.
    static Camera* main();

    Vec3 position() const;
    /// Unit view direction.
    Vec3 forward() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    float aspect() const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Ray ScreenPointToRay(Vec2 screen) const;
};

}  // namespace sf
