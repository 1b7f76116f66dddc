#pragma once
// Scalar, vector and rotation helpers under the engine's conventions.
//
// Space: +X right, +Y up, +Z forward, metres. Angles are degrees. A positive
// yaw (about +Y) turns forward towards right; a positive pitch (about +X) turns
// forward towards down. Euler angles are applied roll (Z), then pitch (X), then
// yaw (Y): Euler(pitch, yaw, roll) = yaw * pitch * roll, so Euler(90, yaw, 0)
// looks straight down whatever the yaw.
//
// Everything is 32-bit float and stays in float, so a threshold computed here
// lands on the same frame as the rule that uses it. Interpolation factors clamp
// to [0, 1] unless the function is called ...Unclamped.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kVec3Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kVec3Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kVec3Right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kVec3Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 kVec3One{1.0f, 1.0f, 1.0f};
inline constexpr Quat kQuatIdentity{1.0f, 0.0f, 0.0f, 0.0f};  // (w, x, y, z)

// ---- Scalars ----

// Limits value to [min, max]. With min > max, a value below min gives min.
float Clamp(float value, float min, float max);
int32_t Clamp(int32_t value, int32_t min, int32_t max);
float Clamp01(float value);

// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// The clamped t for which Lerp(a, b, t) == value; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Steps current towards target by at most maxDelta without overshooting.
// A negative maxDelta moves away from target.
float MoveTowards(float current, float target, float maxDelta);

// True when a and b differ by less than a millionth of the larger magnitude.
// Relative only: 1e-10 is not approximately 0.
bool Approximately(float a, float b);
// 1 for positive values and for zero (also -0), -1 for negative ones, as most
// game engines do: zero is not a sign of its own here.
float Sign(float value);

// Shortest signed difference from current to target, in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Wraps t into [0, length] (t - floor(t / length) * length).
float Repeat(float t, float length);

// Integer conversions. Halves round to the even neighbour (0.5 -> 0, 1.5 -> 2,
// -0.5 -> 0). Results saturate at the int32_t limits and NaN gives 0, since a
// float outside the int32_t range does not convert in C++.
int32_t RoundHalfToEven(float value);
int32_t RoundToInt(float value);  // same rounding as RoundHalfToEven
int32_t FloorToInt(float value);
int32_t CeilToInt(float value);

// ---- Vectors ----

float Magnitude(Vec3 v);
float SqrMagnitude(Vec3 v);
float Distance(Vec3 a, Vec3 b);
// Unit vector along v; the zero vector when v is shorter than 1e-5 (no NaN).
Vec3 Normalized(Vec3 v);
float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
// Moves current towards target by at most maxDistance metres, never past it.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
// v shortened to maxLength when longer, unchanged otherwise.
Vec3 ClampMagnitude(Vec3 v, float maxLength);
// v without its component along normal (normal need not be unit length; a
// zero normal leaves v unchanged).
Vec3 ProjectOnPlane(Vec3 v, Vec3 normal);
// Unsigned angle in degrees, 0..180. 0 when the product of the lengths is
// below 1e-15, so a (near) zero vector has no direction to compare.
float Angle(Vec3 from, Vec3 to);
// Angle(from, to) signed by dot(axis, cross(from, to)): from +Z to +X about +Y
// is +90. A zero sign (opposite vectors, or axis in the plane) counts as +.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);

float Magnitude(Vec2 v);
float Distance(Vec2 a, Vec2 b);
Vec2 Lerp(Vec2 a, Vec2 b, float t);

// ---- Rotations ----

Quat Euler(float pitch, float yaw, float roll);
Quat Euler(Vec3 degrees);  // (pitch, yaw, roll)
// Euler angles (pitch, yaw, roll) of q, each in [0, 360), with
// Euler(EulerAngles(q)) the same rotation as q. Pitch comes out in [0, 90] or
// [270, 360). At pitch +-90 yaw and roll turn about the same world axis; the
// whole turn is then given as yaw and roll is 0.
Vec3 EulerAngles(Quat q);
// Rotation of degrees about axis (any length; a zero axis gives identity).
Quat AngleAxis(float degrees, Vec3 axis);
// Rotation whose forward is forward and whose up is as close to up as it can
// be. Zero forward gives identity. Forward parallel to up turns the identity
// straight onto forward (looking down is Euler(90, 0, 0)).
Quat LookRotation(Vec3 forward, Vec3 up = kVec3Up);
// Spherical interpolation along the shorter arc.
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);
// Normalised linear interpolation along the shorter arc; cheaper than Slerp,
// same end points, uneven speed in between.
Quat Lerp(Quat a, Quat b, float t);
// Turns from towards to by at most maxDegrees, never past it.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
// Angle in degrees (0..180) of the rotation that takes a to b.
float Angle(Quat a, Quat b);
Quat Inverse(Quat q);
Vec3 Rotate(Quat q, Vec3 v);  // q * v
// Shortest rotation that turns from's direction onto to's. Opposite
// directions turn about up where they can. A zero vector gives identity.
Quat FromToRotation(Vec3 from, Vec3 to);

// Local axes of a rotation in world space.
Vec3 Forward(Quat q);
Vec3 Right(Quat q);
Vec3 Up(Quat q);

}  // namespace platform
