/*
 * Turns a shape description into a Bullet collision shape and works out volume, centre and inertia
 * from the same description. A triangle mesh shape refers to arrays and a mesh interface returned
 * beside it in BuiltShape, so these must live as long as the shape. The mass figures do not read
 * the Bullet shape and treat meshes as their bounding box.
 */
#include "engine/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include "engine/physics/BulletMath.h"

namespace engine::physics {
namespace {

constexpr float kPi = 3.14159265358979f;
// Smallest box half extent or radius given to Bullet, so zero or negative sizes still yield a
// shape with some extent.
constexpr float kMinSize = 1e-4f;
constexpr float kHullMargin = 0.005f;

// The height includes both caps, while Bullet wants the length between their centres: height 2 and
// radius 0.5 give 1. A height below two radii gives 0, which leaves a sphere.
float CapsuleCylinder(const ShapeDesc& d) {
  return std::max(0.0f, d.height - 2.0f * d.radius);
}

void MeshBounds(const ShapeDesc& d, glm::vec3& lo, glm::vec3& hi) {
  lo = glm::vec3(0.0f);
  hi = glm::vec3(0.0f);
  // Without vertices both corners stay at the origin, giving zero volume.
  if (d.vertices.empty()) return;
  lo = hi = d.vertices.front();
  for (const glm::vec3& v : d.vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
}

std::unique_ptr<btCollisionShape> MakeHull(const ShapeDesc& d) {
  auto hull = std::make_unique<btConvexHullShape>();
  // Passing false puts off the bounds update, so recalcLocalAabb must follow the last point.
  for (const glm::vec3& v : d.vertices) hull->addPoint(ToBt(v), false);
  if (d.vertices.empty()) hull->addPoint(btVector3(0, 0, 0), false);
  hull->recalcLocalAabb();
  hull->setMargin(kHullMargin);
  return hull;
}

}  // namespace

BuiltShape BuildShape(const ShapeDesc& d, bool convexOnly) {
  BuiltShape out;
  switch (d.type) {
    case ShapeType::Box: {
      glm::vec3 h = glm::max(d.halfExtents, glm::vec3(kMinSize));
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // Keep the rounded margin inside small boxes.
      float smallest = std::min({h.x, h.y, h.z});
      // A quarter of the smallest half extent, capped at 0.04: 0.1 gives 0.025, and from 0.16 up
      // the cap applies.
      box->setMargin(std::min(0.04f, 0.25f * smallest));
      out.shape = std::move(box);
      break;
    }
    case ShapeType::Sphere:
      out.shape = std::make_unique<btSphereShape>(std::max(d.radius, kMinSize));
      break;
    case ShapeType::Capsule: {
      float r = std::max(d.radius, kMinSize);
      float h = CapsuleCylinder(d);
      if (d.axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, h);
      else if (d.axis == 2) out.shape = std::make_unique<btCapsuleShapeZ>(r, h);
      else out.shape = std::make_unique<btCapsuleShape>(r, h);
      break;
    }
    case ShapeType::ConvexMesh:
      out.shape = MakeHull(d);
      break;
    case ShapeType::TriangleMesh: {
      if (convexOnly || d.indices.size() < 3) {
        out.shape = MakeHull(d);
        break;
      }
      out.vertexData.reserve(d.vertices.size() * 3);
      for (const glm::vec3& v : d.vertices) {
        out.vertexData.push_back(v.x);
        out.vertexData.push_back(v.y);
        out.vertexData.push_back(v.z);
      }
      // Integer division drops an incomplete last triangle: 7 indices make 2 triangles.
      size_t triangles = d.indices.size() / 3;
      out.indexData.reserve(triangles * 3);
      for (size_t i = 0; i < triangles * 3; ++i) {
        uint32_t index = d.indices[i];
        // With 4 vertices, index 4 is out of range and becomes 0.
        out.indexData.push_back(index < d.vertices.size() ? static_cast<int>(index) : 0);
      }
      // Bullet keeps these pointers and copies nothing, so the vectors must be complete by now and
      // not be resized later. Moving the result is fine, as a moved vector keeps its buffer.
      out.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(triangles), out.indexData.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(d.vertices.size()), out.vertexData.data(),
          3 * static_cast<int>(sizeof(btScalar)));
      out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true);
      break;
    }
  }
  return out;
}

float ShapeVolume(const ShapeDesc& d) {
  switch (d.type) {
    case ShapeType::Box:
      return 8.0f * d.halfExtents.x * d.halfExtents.y * d.halfExtents.z;
    case ShapeType::Sphere:
      return 4.0f / 3.0f * kPi * d.radius * d.radius * d.radius;
    case ShapeType::Capsule:
      return kPi * d.radius * d.radius * CapsuleCylinder(d) +
             4.0f / 3.0f * kPi * d.radius * d.radius * d.radius;
    case ShapeType::ConvexMesh:
    case ShapeType::TriangleMesh: {
      glm::vec3 lo, hi;
      MeshBounds(d, lo, hi);
      glm::vec3 s = hi - lo;
      return s.x * s.y * s.z;
    }
  }
  return 0.0f;
}

glm::vec3 ShapeCentre(const ShapeDesc& d) {
  if (d.type != ShapeType::ConvexMesh && d.type != ShapeType::TriangleMesh) return glm::vec3(0.0f);
  glm::vec3 lo, hi;
  MeshBounds(d, lo, hi);
  return 0.5f * (lo + hi);
}

glm::vec3 UnitInertia(const ShapeDesc& d) {
  switch (d.type) {
    case ShapeType::Box: {
      glm::vec3 s = 2.0f * d.halfExtents;
      // For a mass of 1, each axis takes the squares of the other two full sides: sides 1, 2, 3
      // give 13/12, 10/12 and 5/12.
      return glm::vec3(s.y * s.y + s.z * s.z, s.x * s.x + s.z * s.z, s.x * s.x + s.y * s.y) / 12.0f;
    }
    case ShapeType::Sphere:
      return glm::vec3(0.4f * d.radius * d.radius);
    case ShapeType::Capsule: {
      // A cylinder and two hemispheres, each part weighted by its volume.
      float r = d.radius, h = CapsuleCylinder(d);
      float vc = kPi * r * r * h, vs = 4.0f / 3.0f * kPi * r * r * r;
      float total = vc + vs;
      // Avoids dividing by a zero volume below.
      if (total <= 0.0f) return glm::vec3(0.0f);
      float mc = vc / total, ms = vs / total;
      float axial = mc * 0.5f * r * r + ms * 0.4f * r * r;
      // The terms with h in the second part account for the caps sitting out at the ends. With h =
      // 0 both results come to 0.4 r², the sphere's value.
      float across = mc * (r * r / 4.0f + h * h / 12.0f) +
                     ms * (0.4f * r * r + h * h / 4.0f + 3.0f * h * r / 8.0f);
      glm::vec3 out(across);
      // The clamp keeps the write within the three components.
      out[std::clamp(d.axis, 0, 2)] = axial;
      return out;
    }
    case ShapeType::ConvexMesh:
    case ShapeType::TriangleMesh: {
      glm::vec3 lo, hi;
      MeshBounds(d, lo, hi);
      glm::vec3 s = hi - lo;
      return glm::vec3(s.y * s.y + s.z * s.z, s.x * s.x + s.z * s.z, s.x * s.x + s.y * s.y) / 12.0f;
    }
  }
  return glm::vec3(0.0f);
}

}  // namespace engine::physics
