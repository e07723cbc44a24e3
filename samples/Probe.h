// What a screenshot of a sample must show in a region: an expected colour (within a
// tolerance), or some content that differs from the colour behind it. Samples state their
// probes from the scene itself (the camera's projection, the materials, the light), and
// `samples --probes FILE` writes them beside the screenshot for the render tests to check.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"

namespace sf {

struct RenderSettings;

struct Probe {
    enum class Kind { Color, Content };
    std::string name;
    Rect rect;  ///< screen pixels, y up from the bottom edge
    Kind kind = Kind::Color;
    Color color;                      ///< Color: what every pixel shows; Content: the colour behind the content
    float tolerance = 6.0f / 255.0f;  ///< per channel
    int minPixels = 30;               ///< Content: pixels that must differ from `color` by more than the tolerance

    /// A small square around the screen point of `world` (seen by the main camera).
    static Probe ColorAt(std::string name, Vec3 world, Color expected, float halfSize = 2);
    static Probe ColorInRect(std::string name, Rect screen, Color expected);
    static Probe ContentIn(std::string name, Rect screen, Color background, int minPixels = 30);

    /// Colour of a lit, unfogged face of `albedo` with `normal` under `settings` (as the
    /// mesh shader shades it), for probes of lit surfaces.
    static Color Lit(Color albedo, Vec3 normal, const RenderSettings& settings);
};

/// Writes the probes as JSON: [{"name", "kind", "x", "y", "w", "h", "r", "g", "b", "tolerance", "minPixels"}].
bool WriteProbes(const std::string& path, const std::vector<Probe>& probes, int width, int height);

}  // namespace sf
