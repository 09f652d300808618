#pragma once
#include <memory>

#include "engine/render/Mesh.h"

namespace engine::primitives {

// Generators for the built-in shapes, centred on the origin, with outward
// normals and uvs. The defaults give the usual unit shapes: a 1 m cube, a
// sphere of 1 m diameter, a capsule and a cylinder 2 m tall and 1 m across
// along y, a 10 m plane in x-z facing +y, and a 1 m quad facing -z.
std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1));
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
std::shared_ptr<Mesh> Plane(float size = 10.0f, int subdivisions = 10);
std::shared_ptr<Mesh> Quad(float size = 1.0f);

// The shared instance of a built-in shape by name ("Cube", "Sphere",
// "Capsule", "Cylinder", "Plane", "Quad"), or null for another name.
std::shared_ptr<Mesh> Builtin(const std::string& name);

}  // namespace engine::primitives
