/*
 * Vector, quaternion and scalar helpers that take and return angles in degrees and convert to
 * radians only around the trigonometric calls. Rotations are built from AngleAxis or from an
 * orthonormal basis, and inputs too short to give a direction get a fixed fallback instead of a
 * division by zero. No state is kept between calls; SmoothDamp carries its velocity through the
 * caller's reference.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quat AngleAxis(float degrees, Vec3 axis) {
  float len = glm::length(axis);
  if (len < kEpsilon) return kIdentity;
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quat FromEuler(Vec3 d) {
  // The rightmost factor acts first: z, then x, then y. ToEuler relies on this same order.
  return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0 to stay
  // in [0, 360).
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec3 ToEuler(Quat q) {
  q = glm::normalize(q);
  // Rotation matrix columns; R = Ry * Rx * Rz.
  Mat3 m = glm::mat3_cast(q);
  // m[col][row]. For R = Ry Rx Rz: row 1, col 2 = -sin(x).
  float sx = -m[2][1];
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    // Both arguments share the factor cos(x), which is positive here, so it cancels; near 90
    // degrees it vanishes, hence the other branch.
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold z into y.
    z = 0.0f;
    // At x = 90 only y - z can be recovered: angles (90, 30, 10) come back as (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return Vec3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  float len = glm::length(forward);
  if (len < kEpsilon) return kIdentity;
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < kEpsilon) {
    // Forward parallel to up: pick any perpendicular right vector.
    Vec3 alt = std::abs(f.x) < 0.9f ? kRight : kForward;
    // This is the part of alt perpendicular to f. A zero `up` ends up here too.
    r = glm::cross(glm::cross(f, alt), f);
    if (glm::length(r) < kEpsilon) r = kRight;
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  Mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  float lf = glm::length(from), lt = glm::length(to);
  if (lf < kEpsilon || lt < kEpsilon) return kIdentity;
  Vec3 a = from / lf, b = to / lt;
  float d = glm::dot(a, b);
  if (d >= 1.0f - 1e-7f) return kIdentity;
  // For opposite vectors both 1 + d and the cross product vanish, so the general formula has no
  // axis; any perpendicular one serves for the half turn.
  if (d <= -1.0f + 1e-7f) {
    Vec3 axis = glm::cross(kRight, a);
    if (glm::length(axis) < 1e-4f) axis = glm::cross(kUp, a);
    return glm::angleAxis(kPi, glm::normalize(axis));
  }
  Vec3 c = glm::cross(a, b);
  // With unit vectors, (1 + cos, sin * axis) is the half-angle quaternion scaled by 2 cos(angle /
  // 2), so normalizing is enough and no trigonometry is needed.
  Quat q(1.0f + d, c.x, c.y, c.z);
  return glm::normalize(q);
}

float Angle(Quat a, Quat b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // Differences under about 0.16 degrees read as 0, which makes RotateTowards return its target
  // outright.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

float Angle(Vec3 a, Vec3 b) {
  float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (den < 1e-15f) return 0.0f;
  return std::acos(std::clamp(glm::dot(a, b) / den, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  float a = Angle(from, to);
  float s = glm::dot(axis, glm::cross(from, to));
  return s < 0 ? -a : a;
}

Quat Slerp(Quat a, Quat b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }
Quat Inverse(Quat q) { return glm::inverse(q); }
Quat Normalize(Quat q) {
  float l = glm::length(q);
  return l < kEpsilon ? kIdentity : q / l;
}

Vec3 SafeNormalize(Vec3 v) {
  float l = glm::length(v);
  return l > 1e-5f ? v / l : Vec3(0);
}
Vec3 Project(Vec3 v, Vec3 n) {
  float d = glm::dot(n, n);
  // Dividing by dot(n, n) means n need not be unit length.
  return d < 1e-15f ? Vec3(0) : n * (glm::dot(v, n) / d);
}
Vec3 ProjectOnPlane(Vec3 v, Vec3 n) { return v - Project(v, n); }
Vec3 ClampMagnitude(Vec3 v, float m) {
  float l = glm::length(v);
  return l > m && l > 0 ? v * (m / l) : v;
}
Vec3 MoveTowards(Vec3 c, Vec3 t, float d) {
  Vec3 diff = t - c;
  float l = glm::length(diff);
  if (l <= d || l < 1e-9f) return t;
  return c + diff / l * d;
}
Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  float a = Angle(from, to);
  if (a < 1e-6f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 prevents overshoot.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / a));
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
float Repeat(float v, float length) {
  // floor rather than truncation makes negatives wrap upward: -30 with length 360 gives 330.
  return Clamp(v - std::floor(v / length) * length, 0.0f, length);
}
float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // Yields the shorter way round, in (-180, 180]: from 350 to 10 is 20, from 10 to 350 is -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}
float MoveTowards(float c, float t, float d) {
  if (std::abs(t - c) <= d) return t;
  return c + (t > c ? d : -d);
}
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // A rational approximation of exp(-x): x = 0.4 gives about 0.670.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance limits the speed; the working target moves with it, so the real one is
  // kept in `original` for the overshoot test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step reached or passed the real target: the result snaps to it and velocity
  // becomes zero.
  if ((original - current > 0.0f) == (out > original)) {
    out = original;
    velocity = dt > 0 ? (out - original) / dt : 0.0f;
  }
  return out;
}
Vec3 SmoothDamp(Vec3 c, Vec3 t, Vec3& v, float st, float dt, float maxSpeed) {
  return Vec3(SmoothDamp(c.x, t.x, v.x, st, dt, maxSpeed), SmoothDamp(c.y, t.y, v.y, st, dt, maxSpeed),
              SmoothDamp(c.z, t.z, v.z, st, dt, maxSpeed));
}
bool Approximately(float a, float b) {
  // The tolerance is relative, with a floor of 8e-6 that governs while both magnitudes are below
  // 8.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8);
}

Mat4 TRS(Vec3 t, Quat r, Vec3 s) {
  Mat4 m = glm::mat4_cast(r);
  // Scaling the columns of the rotation applies scale first, then rotation, then translation.
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(t, 1.0f);
  return m;
}

}  // namespace engine::math
