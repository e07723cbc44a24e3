// Small vector, quaternion and matrix types. World: y up, +z forward, +x right;
// a positive yaw turns +z towards +x. Angles in the public API are degrees.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sf {

// Supplies the value types and scalar helpers for positions, colours, rotations and transforms;
// they hold no shared state, and operators return new values except the compound assignments,
// which change the left side. Rotations are built from AngleAxis, which converts degrees to
// half-angle radians; Euler multiplies three of these, and Quat's operator* then either chains
// rotations or turns a vector. Normalising falls back to a fixed value when the length is close to
// zero, so no division by zero spreads through later maths. Interpolation parameters are not
// clamped here, so a caller that needs 0..1 applies Clamp01 first.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // A vector of length 1e-6 or less gives zero instead of a huge or NaN result, so callers
    // cannot assume that the result has length 1.
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-6f ? *this / l : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static Vec2 ClampMagnitude(Vec2 v, float max) {
        float l = v.Length();
        // Scales only vectors that are too long: (3, 4) with max 2.5 has length 5, so it is
        // multiplied by 0.5 and becomes (1.5, 2). The l > 0 test keeps a zero vector from being
        // divided by its length when max is negative.
        return l > max && l > 0 ? v * (max / l) : v;
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-6f ? *this / l : Vec3{};
    }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: Cross(Up, Forward) is Right, while Cross(Forward,
    // Up) is -Right.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // With t outside 0..1 this extrapolates: t = 1.5 lands half the distance beyond b.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Vec3 MoveTowards(Vec3 a, Vec3 b, float maxStep) {
        Vec3 d = b - a;
        float l = d.Length();
        // Returns b itself once it is within reach, so repeated steps end exactly on the target
        // instead of overshooting or hovering around it. The 1e-6 test avoids dividing by a
        // vanishing distance.
        return l <= maxStep || l < 1e-6f ? b : a + d * (maxStep / l);
    }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};

inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vec3 xyz() const { return {x, y, z}; }
    constexpr bool operator==(const Vec4&) const = default;
};

/// Linear RGBA colour, components 0..1.
struct Color {
    // A default colour is opaque white, so multiplying by it as a tint changes nothing.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    /// From 0xRRGGBB.
    static constexpr Color Hex(uint32_t rgb, float a = 1) {
        // Each channel is shifted down to its low byte and masked, then divided by 255: 0xFF8000
        // gives r = 1, g = 128/255 (about 0.502), b = 0. Bits above the lowest 24 are ignored, so
        // alpha comes only from the parameter.
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                static_cast<float>(rgb & 0xff) / 255.0f, a};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Quat {
    // Defaults to w = 1, the identity rotation; an all-zero quaternion would not be a rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat Identity() { return {}; }
    // The axis may have any length, as it is normalised first. A quaternion stores half the angle:
    // 90 degrees about Up gives about (0, 0.707, 0, 0.707), which turns Forward into Right. A
    // near-zero axis leaves x, y and z at 0, so vectors are not turned.
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 a = axis.Normalized();
        float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    /// Roll about z first, then pitch about x, then yaw about y.
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        // The rightmost factor acts on a vector first, so reordering these factors changes the
        // resulting orientation.
        return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
    }
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    /// Rotation whose forward (+z) points along `forward`, keeping `up` as close as possible.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    static Quat FromToRotation(Vec3 from, Vec3 to);
    static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quat a, Quat b) {
        // q and -q describe the same rotation, so the sign of the dot product is dropped and the
        // result stays within 0..180. Rounding can push the dot slightly above 1, where acos would
        // return NaN, hence the cap. A dot of 0.707 gives about 90 degrees.
        float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
        return 2.0f * std::acos(d) * kRad2Deg;
    }
    /// Normalised linear interpolation along the shorter arc.
    static Quat Nlerp(Quat a, Quat b, float t);
    static Quat Slerp(Quat a, Quat b, float t);
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees);

    Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > 1e-9f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    // Negating x, y and z gives the inverse only for a unit quaternion; normalise first if the
    // length may have drifted.
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    // The product applies b first and then this rotation. Long chains gather rounding error in the
    // length, which Normalized removes.
    constexpr Quat operator*(Quat b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    // Gives the same result as q * v * inverse(q) using two cross products, without building a
    // matrix. It assumes unit length; otherwise the result is not a pure rotation.
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 q{x, y, z};
        Vec3 t = Vec3::Cross(q, v) * 2.0f;
        return v + t * w + Vec3::Cross(q, t);
    }
    /// Euler angles in degrees (0..360), the inverse of Euler().
    Vec3 EulerAngles() const;
};

/// Column-major 4x4 matrix (m[column][row]), as OpenGL expects.
struct Mat4 {
    // Starts as the identity, which is why Identity() can return an empty initialiser. Each inner
    // brace is one column.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    static Mat4 Translation(Vec3 t);
    static Mat4 Scale(Vec3 s);
    /// Perspective projection to GL clip space; fovY in degrees.
    static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    /// View matrix of a camera at `eye` looking along `rotation`'s forward with +x drawn to the right.
    static Mat4 View(Vec3 eye, Quat rotation);
    Mat4 operator*(const Mat4& b) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 MultiplyPoint(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 Inverse() const;
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Equal bounds return 0 rather than dividing by zero. The result is not clamped: bounds 10 and 20
// with v = 25 give 1.5.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : (v - a) / (b - a); }
// Lands exactly on b when the remaining gap fits in maxStep: from 9 towards 10 with step 3 gives
// 10, while from 0 it gives 3.
inline float MoveTowards(float a, float b, float maxStep) {
    return std::fabs(b - a) <= maxStep ? b : a + (b > a ? maxStep : -maxStep);
}
// The tolerance is absolute. Near 1000, neighbouring floats are already about 6e-5 apart, so the
// default eps then accepts only equal values.
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }
/// Signed difference b - a in degrees, in -180..180.
inline float DeltaAngle(float a, float b) {
    // fmod keeps the sign of b - a and leaves a value between -360 and 360, so one correction is
    // enough: from 350 to 10 gives -340, then 20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace sf
