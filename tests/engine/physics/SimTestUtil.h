/*
 * Fills in descriptions for common shapes and creates ready floors and bodies, so that tests state
 * just the sizes they care about.
 */
#pragma once
// Small builders shared by the simulation-layer tests.

#include "engine/physics/SimWorld.h"

namespace engine::physics::testing {

// Takes half extents: 0.5 gives a cube of side 1. The position is relative to the body if the
// collider gets one.
inline ColliderDesc Box(glm::vec3 half, glm::vec3 position = glm::vec3(0.0f), int layer = 0) {
  ColliderDesc d;
  d.shape.type = ShapeType::Box;
  d.shape.halfExtents = half;
  d.pose.position = position;
  d.layer = layer;
  return d;
}

inline ColliderDesc Sphere(float radius, glm::vec3 position = glm::vec3(0.0f)) {
  ColliderDesc d;
  d.shape.type = ShapeType::Sphere;
  d.shape.radius = radius;
  d.pose.position = position;
  return d;
}

// The height includes both round caps; axis 0, 1 or 2 lays the capsule along x, y or z.
inline ColliderDesc Capsule(float radius, float height, int axis, glm::vec3 position = glm::vec3(0.0f)) {
  ColliderDesc d;
  d.shape.type = ShapeType::Capsule;
  d.shape.radius = radius;
  d.shape.height = height;
  d.shape.axis = axis;
  d.pose.position = position;
  return d;
}

// A static floor whose top face is at y = 0.
inline SimCollider* Floor(SimWorld& w, int layer = 0) {
  return w.CreateCollider(Box(glm::vec3(20.0f, 0.5f, 20.0f), glm::vec3(0.0f, -0.5f, 0.0f), layer));
}

// Comes without a collider; the caller attaches one where contact matters.
inline SimBody* DynamicBody(SimWorld& w, glm::vec3 position, float mass = 1.0f) {
  BodyDesc d;
  d.pose.position = position;
  d.mass = mass;
  return w.CreateBody(d);
}

// Accepts the pair either way round. It compares pointers, so tests that destroy a collider match
// ids instead.
inline int CountEvents(const SimWorld& w, ContactPhase phase, const SimCollider* a, const SimCollider* b) {
  int n = 0;
  for (const ContactEvent& e : w.ContactEvents()) {
    bool pair = (e.a == a && e.b == b) || (e.a == b && e.b == a);
    if (pair && e.phase == phase) ++n;
  }
  return n;
}

}  // namespace engine::physics::testing
