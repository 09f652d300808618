#pragma once
// Plain value types shared by the simulation layer (no engine objects needed).

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::physics {

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class ShapeType { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };

// Geometry of one collider, already scaled into world units.
struct ShapeDesc {
  ShapeType type = ShapeType::Box;
  glm::vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;          // sphere, capsule
  float height = 2.0f;          // capsule: total length, end caps included
  int axis = 1;                 // capsule: 0 = x, 1 = y, 2 = z
  std::vector<glm::vec3> vertices;  // meshes
  std::vector<uint32_t> indices;    // triangle mesh, three per triangle
};

struct ColliderDesc {
  ShapeDesc shape;
  // Relative to the body's pivot when attached to a body, in world space otherwise.
  Pose pose;
  bool isTrigger = false;
  float friction = 0.6f;
  float bounciness = 0.0f;
  int layer = 0;
  void* user = nullptr;
};

enum class AxisMotion { Locked, Limited, Free };

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // from the other collider toward this one
  float separation = 0.0f;
};

enum class ContactPhase { Enter, Stay, Exit };

constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace engine::physics
