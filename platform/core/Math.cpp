#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>

namespace platform {
namespace {

// Shorter vectors have no usable direction.
constexpr float kNormalizeEpsilon = 1e-5f;
// Vectors whose lengths multiply to less than this have no angle between them.
constexpr float kAngleEpsilon = 1e-15f;
// Below this cos(pitch) the decomposition treats pitch as exactly +-90 degrees.
constexpr double kGimbalEpsilon = 1e-6;
// Above this |dot| two rotations are close enough for a normalised lerp.
constexpr float kSlerpLinearDot = 0.9995f;

// A float that already holds an integral value, as int32_t without undefined
// behaviour: out-of-range values saturate, NaN gives 0.
int32_t SaturateToInt(float integral) {
  if (std::isnan(integral)) return 0;
  if (integral >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (integral <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(integral);
}

// Degrees wrapped to [0, 360).
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  const float result = static_cast<float>(wrapped);
  return result >= 360.0f ? 0.0f : result;
}

}  // namespace

// ---- Scalars ----

float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

int32_t Clamp(int32_t value, int32_t min, int32_t max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

bool Approximately(float a, float b) {
  const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                   8.0f * std::numeric_limits<float>::denorm_min());
  return std::fabs(b - a) < tolerance;
}

float Sign(float value) {
  return value >= 0.0f ? 1.0f : -1.0f;
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

int32_t RoundHalfToEven(float value) {
  float whole = std::floor(value);
  const float fraction = value - whole;
  if (fraction > 0.5f || (fraction == 0.5f && std::fmod(whole, 2.0f) != 0.0f)) whole += 1.0f;
  return SaturateToInt(whole);
}

int32_t RoundToInt(float value) {
  return RoundHalfToEven(value);
}

int32_t FloorToInt(float value) {
  return SaturateToInt(std::floor(value));
}

int32_t CeilToInt(float value) {
  return SaturateToInt(std::ceil(value));
}

// ---- Vectors ----

float Magnitude(Vec3 v) {
  return glm::length(v);
}

float SqrMagnitude(Vec3 v) {
  return glm::dot(v, v);
}

float Distance(Vec3 a, Vec3 b) {
  return Magnitude(a - b);
}

Vec3 Normalized(Vec3 v) {
  const float length = Magnitude(v);
  return length > kNormalizeEpsilon ? v / length : kVec3Zero;
}

float Dot(Vec3 a, Vec3 b) {
  return glm::dot(a, b);
}

Vec3 Cross(Vec3 a, Vec3 b) {
  return glm::cross(a, b);
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
  const Vec3 delta = target - current;
  const float sqrDistance = SqrMagnitude(delta);
  if (sqrDistance == 0.0f || (maxDistance >= 0.0f && sqrDistance <= maxDistance * maxDistance)) {
    return target;
  }
  return current + delta / std::sqrt(sqrDistance) * maxDistance;
}

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
  if (SqrMagnitude(v) > maxLength * maxLength) return Normalized(v) * maxLength;
  return v;
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
  const float sqrLength = SqrMagnitude(normal);
  if (sqrLength < std::numeric_limits<float>::min()) return v;
  return v - normal * (Dot(v, normal) / sqrLength);
}

float Angle(Vec3 from, Vec3 to) {
  if (std::sqrt(SqrMagnitude(from) * SqrMagnitude(to)) < kAngleEpsilon) return 0.0f;
  // atan2 keeps small angles exact where acos of the dot loses them.
  return glm::degrees(std::atan2(Magnitude(Cross(from, to)), Dot(from, to)));
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

float Magnitude(Vec2 v) {
  return glm::length(v);
}

float Distance(Vec2 a, Vec2 b) {
  return Magnitude(a - b);
}

Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * Clamp01(t);
}

// ---- Rotations ----

Quat Euler(float pitch, float yaw, float roll) {
  return AngleAxis(yaw, kVec3Up) * AngleAxis(pitch, kVec3Right) * AngleAxis(roll, kVec3Forward);
}

Quat Euler(Vec3 degrees) {
  return Euler(degrees.x, degrees.y, degrees.z);
}

Vec3 EulerAngles(Quat q) {
  // Rows of the rotation matrix yaw * pitch * roll, in double so the split
  // near gimbal lock stays accurate. Its forward column is
  // (cos p sin y, -sin p, cos p cos y) and its middle row (cos p sin r, cos p cos r, -sin p).
  const glm::dquat d = glm::normalize(glm::dquat(q));
  const double m00 = 1.0 - 2.0 * (d.y * d.y + d.z * d.z);
  const double m02 = 2.0 * (d.x * d.z + d.w * d.y);
  const double m10 = 2.0 * (d.x * d.y + d.w * d.z);
  const double m11 = 1.0 - 2.0 * (d.x * d.x + d.z * d.z);
  const double m12 = 2.0 * (d.y * d.z - d.w * d.x);
  const double m20 = 2.0 * (d.x * d.z - d.w * d.y);
  const double m22 = 1.0 - 2.0 * (d.x * d.x + d.y * d.y);

  const double cosPitch = std::hypot(m10, m11);
  double pitch = 0.0;
  double yaw = 0.0;
  double roll = 0.0;
  if (cosPitch < kGimbalEpsilon) {
    // Roll turns about the same world axis as yaw: fold it into yaw, read from
    // the right column (cos y, 0, -sin y).
    pitch = m12 < 0.0 ? 90.0 : -90.0;
    yaw = glm::degrees(std::atan2(-m20, m00));
  } else {
    pitch = glm::degrees(std::atan2(-m12, cosPitch));
    yaw = glm::degrees(std::atan2(m02, m22));
    roll = glm::degrees(std::atan2(m10, m11));
  }
  return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
  const Vec3 unit = Normalized(axis);
  if (unit == kVec3Zero) return kQuatIdentity;
  return glm::angleAxis(glm::radians(degrees), unit);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = Normalized(forward);
  if (f == kVec3Zero) return kQuatIdentity;
  const Vec3 right = Normalized(Cross(up, f));
  if (right == kVec3Zero) return FromToRotation(kVec3Forward, f);
  return glm::normalize(glm::quat_cast(glm::mat3(right, Cross(f, right), f)));
}

Quat Slerp(Quat a, Quat b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
  float cosHalf = glm::dot(a, b);
  if (cosHalf < 0.0f) {
    b = -b;
    cosHalf = -cosHalf;
  }
  if (cosHalf > kSlerpLinearDot) return glm::normalize(a + (b - a) * t);
  const float half = std::acos(cosHalf);
  const float sinHalf = std::sin(half);
  const float wa = std::sin((1.0f - t) * half) / sinHalf;
  const float wb = std::sin(t * half) / sinHalf;
  return glm::normalize(a * wa + b * wb);
}

Quat Lerp(Quat a, Quat b, float t) {
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(a + (b - a) * Clamp01(t));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f || maxDegrees >= angle) return to;
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

float Angle(Quat a, Quat b) {
  // Angle of the relative rotation conj(a) * b; atan2 needs no unit length and
  // stays exact for small angles.
  const Quat relative = glm::conjugate(a) * b;
  const float sinHalf = Magnitude(Vec3(relative.x, relative.y, relative.z));
  return glm::degrees(2.0f * std::atan2(sinHalf, std::fabs(relative.w)));
}

Quat Inverse(Quat q) {
  return glm::inverse(q);
}

Vec3 Rotate(Quat q, Vec3 v) {
  return q * v;
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  const Vec3 f = Normalized(from);
  const Vec3 t = Normalized(to);
  if (f == kVec3Zero || t == kVec3Zero) return kQuatIdentity;
  // Axis from the cross product, angle from atan2: accurate even for nearly
  // opposite directions, where a half-way vector would cancel out.
  const Vec3 cross = Cross(f, t);
  const Vec3 axis = Normalized(cross);
  if (axis == kVec3Zero) {
    if (Dot(f, t) > 0.0f) return kQuatIdentity;
    Vec3 turnAxis = Normalized(ProjectOnPlane(kVec3Up, f));
    if (turnAxis == kVec3Zero) turnAxis = kVec3Right;
    return Quat(0.0f, turnAxis.x, turnAxis.y, turnAxis.z);  // half a turn
  }
  return glm::angleAxis(std::atan2(Magnitude(cross), Dot(f, t)), axis);
}

Vec3 Forward(Quat q) {
  return q * kVec3Forward;
}

Vec3 Right(Quat q) {
  return q * kVec3Right;
}

Vec3 Up(Quat q) {
  return q * kVec3Up;
}

}  // namespace platform
