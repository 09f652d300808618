#pragma once
// Builds Bullet collision shapes from collider geometry and computes the mass
// properties our bodies need (volume, inertia per unit mass).

#include <memory>

#include <btBulletCollisionCommon.h>

#include "engine/physics/SimTypes.h"

namespace engine::physics {

// A shape with whatever mesh storage it refers to; the storage must live as
// long as the shape.
struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::vector<btScalar> vertexData;
  std::vector<int> indexData;
};

// convexOnly: a triangle mesh becomes the convex hull of its vertices (dynamic
// bodies cannot carry concave meshes).
BuiltShape BuildShape(const ShapeDesc& desc, bool convexOnly);

// Volume of the shape (hulls and meshes: their bounding box).
float ShapeVolume(const ShapeDesc& desc);

// Centre of the shape's volume in its own frame (meshes: their bounding box).
glm::vec3 ShapeCentre(const ShapeDesc& desc);

// Diagonal inertia of the shape with unit mass about its own centre.
glm::vec3 UnitInertia(const ShapeDesc& desc);

}  // namespace engine::physics
