// Turns interface shapes into triangles of a UiDrawList: vertex colours, a thin feather of
// fading alpha on curved and slanted edges for smooth outlines, and clipping to convex
// regions (how horizontal, vertical and radial fills cut a shape). All shapes sample one
// white texel of the glyph atlas, so shapes and text of a canvas batch into one command.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiDrawList.h"

namespace sf {

/// Keeps the points where a * x + b * y + c >= 0.
struct ClipPlane {
    float a = 0, b = 0, c = 0;
};

class UiPainter {
public:
    static constexpr int kMaxRegions = 4;
    static constexpr int kMaxPlanesPerRegion = 2;
    static constexpr int kMaxPolygonPoints = 256;

    UiPainter(UiDrawList& out, const UiTexture* texture, Vec2 whiteUv);

    /// Width of the fading edge in output units (0 for none).
    float feather = 1.0f;

    void BeginCommand(bool worldSpace, const Mat4& model);
    void EndCommand();

    /// Following triangles are kept only inside the union of the regions (each convex, the
    /// intersection of its planes; regions must not overlap). No region: no clipping.
    void AddClipRegion(const ClipPlane* planes, int count);
    void ClearClip() { _regionCount = 0; }

    void Triangle(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc);
    /// Axis-aligned and crisp (no feather).
    void FillRect(Rect r, Color color);
    /// Counter-clockwise convex outline.
    void ConvexPolygon(const Vec2* points, int count, Color color);
    void Ellipse(Vec2 centre, Vec2 radii, Color color);
    /// A band `thickness` wide inside the ellipse of `radii`, from angle a0 to a1 (radians,
    /// counter-clockwise from +x). A full turn is a ring.
    void Arc(Vec2 centre, Vec2 radii, float thickness, float a0, float a1, Color color);
    void RoundedRect(Rect r, float radius, Color color);
    /// A straight stroke with square ends.
    void Line(Vec2 a, Vec2 b, float width, Color color);
    /// A textured quad (glyphs): `uv` in texture fractions, v = 0 at the first pixel row.
    void TexturedQuad(Rect r, float u0, float v0, float u1, float v1, Color color);

    /// Points on an ellipse for a full turn at this size.
    static int SegmentsFor(float radius);

private:
    struct PV {
        Vec2 p;
        Vec2 uv;
        Color c;
    };
    struct Region {
        ClipPlane planes[kMaxPlanesPerRegion];
        int count = 0;
    };
    void Emit(const PV& a, const PV& b, const PV& c);
    void EmitPolygon(const PV* poly, int n);
    PV White(Vec2 p, Color c) const { return {p, _whiteUv, c}; }

    UiDrawList& _out;
    const UiTexture* _texture;
    Vec2 _whiteUv;
    Region _regions[kMaxRegions];
    int _regionCount = 0;
    int _command = -1;
};

}  // namespace sf
