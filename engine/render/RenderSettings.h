// The scene's lighting: one directional light, a soft sky/ground ambient, linear fog and the
// blob shadows under movers.
#pragma once

#include "engine/core/Math.h"

namespace sf {

struct RenderSettings {
    Vec3 lightDirection = Vec3{0.35f, -1.0f, 0.45f}.Normalized();  ///< where the light travels (world, unit)
    Color lightColor{0.78f, 0.76f, 0.72f};                         ///< added on faces turned fully to the light
    Color ambientSky{0.42f, 0.45f, 0.5f};                          ///< ambient on faces that look up
    Color ambientGround{0.3f, 0.28f, 0.27f};                       ///< ambient on faces that look down
    bool fog = true;
    Color fogColor = Color::Hex(0x8fc6e8);  ///< usually the camera's background
    float fogStart = 35;                    ///< scene units from the camera where fog begins
    float fogEnd = 90;                      ///< scene units where fog hides everything
    float shadowStrength = 0.35f;           ///< darkness of a blob right under its caster, 0..1
    float shadowGroundHeight = 0;           ///< y of the ground the blobs lie on
    float shadowFadeHeight = 4;             ///< casters this far above the ground leave no blob
    float shadowRadiusScale = 0.6f;         ///< blob radius per unit of the caster's footprint
};

}  // namespace sf
