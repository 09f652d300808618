#pragma once
// Vector and rotation helpers shared by the whole game.
//
// The world frame is left-handed: x right, y up, z forward. Quaternion and
// vector arithmetic is plain glm; rotating +z by +90 degrees about +y gives +x.
// Euler angles are in degrees and apply z first, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Mat3 = glm::mat3;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};
inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};

// Rotation of `degrees` about `axis` (normalised here; a zero axis gives identity).
Quat AngleAxis(float degrees, Vec3 axis);
// Euler angles in degrees, applied z, then x, then y.
Quat FromEuler(Vec3 degrees);
inline Quat FromEuler(float x, float y, float z) { return FromEuler(Vec3(x, y, z)); }
// Reads a rotation back as Euler angles in degrees, each in [0, 360).
Vec3 ToEuler(Quat q);
// Rotation whose +z looks along `forward` and whose +y is as close to `up` as possible.
// A zero forward gives identity; a forward parallel to up picks a stable up.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
// Shortest rotation taking direction `from` to direction `to`. Zero vectors give
// identity; opposite vectors give a half turn about a perpendicular axis.
Quat FromToRotation(Vec3 from, Vec3 to);
// Angle in degrees between two rotations (0..180).
float Angle(Quat a, Quat b);
// Angle in degrees between two directions (0..180); zero vectors give 0.
float Angle(Vec3 a, Vec3 b);
// Signed angle in degrees from `from` to `to` about `axis`.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
Quat Slerp(Quat a, Quat b, float t);
Quat Inverse(Quat q);
Quat Normalize(Quat q);
// Normalised vector, or zero for a vector too short to normalise.
Vec3 SafeNormalize(Vec3 v);
Vec3 ProjectOnPlane(Vec3 v, Vec3 normal);
Vec3 Project(Vec3 v, Vec3 onNormal);
Vec3 ClampMagnitude(Vec3 v, float maxLength);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
// v wrapped into [0, length).
float Repeat(float v, float length);
// Shortest difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float MoveTowards(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);
bool Approximately(float a, float b);

// Translation, rotation and scale as one matrix.
Mat4 TRS(Vec3 t, Quat r, Vec3 s);

}  // namespace math
}  // namespace engine
