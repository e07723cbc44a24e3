// Immediate-mode drawing for "camera begins rendering" listeners: filled discs, rings and
// polylines under a matrix stack. Shapes are recorded into the frame's immediate draw list
// (in world space) and drawn after the scene's meshes. Calls made outside a listener are
// ignored (and reported once).
#pragma once

#include <span>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace sf {

class ImmediateDrawList;

class Draw {
public:
    static constexpr int kMaxMatrixDepth = 32;
    static constexpr int kCircleSegments = 64;

    /// Pushes the current matrix and multiplies it by `m` (later shapes are in m's space).
    static void PushMatrix(const Mat4& m);
    static void PopMatrix();
    static const Mat4& matrix();

    /// Filled disc facing `normal` (local space).
    static void Disc(Vec3 center, Vec3 normal, float radius, Color color,
                     CompareFunction depthTest = CompareFunction::LessEqual, BlendMode blend = BlendMode::Transparent);
    /// Flat ring between radius - thickness / 2 and radius + thickness / 2 (local units).
    static void Ring(Vec3 center, Vec3 normal, float radius, float thickness, Color color,
                     CompareFunction depthTest = CompareFunction::LessEqual, BlendMode blend = BlendMode::Transparent);
    /// A flat ribbon `width` local units wide through the points, lying in the plane whose
    /// local normal is `normal` (the ground by default), with mitred joins.
    static void Polyline(std::span<const Vec3> points, float width, Color color, bool closed,
                         CompareFunction depthTest = CompareFunction::LessEqual,
                         BlendMode blend = BlendMode::Transparent, Vec3 normal = Vec3::Up());

    /// True while a listener of "camera begins rendering" runs.
    static bool IsRecording() { return _list != nullptr; }

private:
    friend class RenderSystem;
    static void Begin(ImmediateDrawList* list);
    static void End();
    static bool Ready();

    static inline ImmediateDrawList* _list = nullptr;
    static inline Mat4 _stack[kMaxMatrixDepth];
    static inline int _depth = 0;
    static inline Mat4 _current;
    static inline bool _warned = false;
};

}  // namespace sf
