/*
 * Generates the built-in shapes as vertex and index arrays. Each generator fills a Builder,
 * through Face or Shell or by hand for the cylinder, and Build moves the arrays into a new Mesh.
 * Vertices must go in before their triangles, because Triangle reads the stored positions and
 * normals to settle the winding; corner order may therefore be either way round, but normals must
 * point outward. Vertices are repeated where a normal or uv breaks, as at box edges, cap rims and
 * the longitude seam. Builtin keeps one shared mesh per known name.
 */
#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine::primitives {
namespace {

// p, n and uv run in parallel: an index in idx picks the same slot in all three, so vertices are
// added only through Vertex.
struct Builder {
  std::vector<glm::vec3> p, n;
  std::vector<glm::vec2> uv;
  std::vector<uint32_t> idx;

  uint32_t Vertex(const glm::vec3& pos, const glm::vec3& normal, const glm::vec2& t) {
    p.push_back(pos);
    n.push_back(normal);
    uv.push_back(t);
    return static_cast<uint32_t>(p.size() - 1);
  }
  // Adds the triangle wound so that its face normal agrees with the vertex
  // normals; drops degenerate triangles (the poles of a latitude grid).
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    glm::vec3 f = glm::cross(p[b] - p[a], p[c] - p[a]);
    // The squared length of f is four times the squared area, so a triangle is dropped when its
    // cross product is shorter than 1e-7.
    if (glm::dot(f, f) < 1e-14f) return;
    // For the quad facing -z, the corners (-0.5, -0.5), (0.5, -0.5), (0.5, 0.5) give f = (0, 0,
    // 1); the dot product with the summed normals is -3, so b and c swap.
    if (glm::dot(f, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
  }
  // A quad of a grid; corners in order around it.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  std::shared_ptr<Mesh> Build(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->SetPositions(std::move(p));
    m->SetNormals(std::move(n));
    m->SetUvs(std::move(uv));
    m->SetIndices(std::move(idx));
    return m;
  }
};

// One flat face: u is the right-hand direction and v the up direction of a
// viewer in front of it, so uv (0,0) is its lower left corner as seen.
void Face(Builder& b, const glm::vec3& center, const glm::vec3& normal, const glm::vec3& up, float halfU,
          float halfV, int divisions = 1) {
  // normal and up must be perpendicular unit vectors, or right loses length and the face comes out
  // the wrong size.
  glm::vec3 right = glm::cross(normal, up);
  // Indices count from the vertices already present, which lets several faces share one Builder.
  uint32_t base = static_cast<uint32_t>(b.p.size());
  for (int j = 0; j <= divisions; ++j)
    for (int i = 0; i <= divisions; ++i) {
      float s = float(i) / divisions, t = float(j) / divisions;
      b.Vertex(center + right * ((s * 2 - 1) * halfU) + up * ((t * 2 - 1) * halfV), normal, {s, t});
    }
  // A side of n cells needs n + 1 vertices: 10 divisions give 121 vertices and 200 triangles.
  const uint32_t row = divisions + 1;
  for (int j = 0; j < divisions; ++j)
    for (int i = 0; i < divisions; ++i) {
      uint32_t a = base + j * row + i;
      b.Quad(a, a + 1, a + row + 1, a + row);
    }
}

// A latitude-longitude shell; rows run from the top pole to the bottom.
// Each row gives its latitude (radians) and the height offset of its centre.
void Shell(Builder& b, float radius, int segments, const std::vector<std::pair<float, float>>& rows, float vTop,
           float vBottom) {
  uint32_t base = static_cast<uint32_t>(b.p.size());
  // Height from the lowest point to the highest, so v follows height rather than latitude. A
  // capsule of radius 0.5 and height 2 spans 2, and its upper equator at y = 0.5 gets v = (0.5 +
  // 1) / 2 = 0.75.
  const float span = rows.front().second + radius - (rows.back().second - radius);
  for (const auto& [lat, offset] : rows) {
    float y = std::sin(lat), r = std::cos(lat);
    // The last column repeats the position of column 0 with u = 1 instead of 0; sharing that
    // vertex would run the whole texture backwards across the last strip.
    for (int i = 0; i <= segments; ++i) {
      float lon = glm::two_pi<float>() * i / segments;
      glm::vec3 dir(r * std::sin(lon), y, r * std::cos(lon));
      glm::vec3 pos = dir * radius + glm::vec3(0, offset, 0);
      float v = vBottom + (vTop - vBottom) * ((pos.y - (rows.back().second - radius)) / span);
      b.Vertex(pos, dir, {float(i) / segments, v});
    }
  }
  const uint32_t row = segments + 1;
  for (size_t j = 0; j + 1 < rows.size(); ++j)
    for (int i = 0; i < segments; ++i) {
      uint32_t a = base + static_cast<uint32_t>(j) * row + i;
      // In a pole row a and a + 1 coincide, so one triangle of the quad is dropped and the other
      // becomes part of a fan.
      b.Quad(a, a + 1, a + row + 1, a + row);
    }
}

}  // namespace

std::shared_ptr<Mesh> Box(const glm::vec3& size) {
  Builder b;
  glm::vec3 h = size * 0.5f;
  const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  // Six separate faces of 4 vertices keep the edges hard. Face takes right as normal x up, which
  // runs along z for the x faces, hence h.z as their half width.
  Face(b, X * h.x, X, Y, h.z, h.y);
  Face(b, -X * h.x, -X, Y, h.z, h.y);
  Face(b, Z * h.z, Z, Y, h.x, h.y);
  Face(b, -Z * h.z, -Z, Y, h.x, h.y);
  Face(b, Y * h.y, Y, Z, h.x, h.z);
  Face(b, -Y * h.y, -Y, -Z, h.x, h.z);
  return b.Build("Cube");
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<std::pair<float, float>> rows;
  for (int j = 0; j <= rings; ++j) rows.push_back({glm::half_pi<float>() - glm::pi<float>() * j / rings, 0.0f});
  Builder b;
  Shell(b, radius, segments, rows, 1, 0);
  return b.Build("Sphere");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  // height includes both caps; when it does not exceed the diameter the offset is 0 and the shape
  // is a sphere.
  const float offset = std::max(height * 0.5f - radius, 0.0f);
  std::vector<std::pair<float, float>> rows;
  for (int j = 0; j <= rings; ++j) rows.push_back({glm::half_pi<float>() * (1 - float(j) / rings), offset});
  // The equator appears twice, once at each offset, and the band between those two rows is the
  // straight wall. With offset 0 the band has no area and Triangle drops it.
  for (int j = 0; j <= rings; ++j) rows.push_back({-glm::half_pi<float>() * float(j) / rings, -offset});
  Builder b;
  Shell(b, radius, segments, rows, 1, 0);
  return b.Build("Capsule");
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  Builder b;
  const float h = height * 0.5f;
  uint32_t base = static_cast<uint32_t>(b.p.size());
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i <= segments; ++i) {
      float lon = glm::two_pi<float>() * i / segments;
      glm::vec3 dir(std::sin(lon), 0, std::cos(lon));
      b.Vertex(dir * radius + glm::vec3(0, j ? -h : h, 0), dir, {float(i) / segments, j ? 0.0f : 1.0f});
    }
  const uint32_t row = segments + 1;
  for (int i = 0; i < segments; ++i) b.Quad(base + i, base + i + 1, base + row + i + 1, base + row + i);
  // The caps get vertices of their own because the wall's rim normals point sideways.
  for (float sign : {1.0f, -1.0f}) {
    glm::vec3 n(0, sign, 0);
    uint32_t c = b.Vertex(n * h, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.p.size());
    for (int i = 0; i <= segments; ++i) {
      float lon = glm::two_pi<float>() * i / segments;
      glm::vec2 d(std::sin(lon), std::cos(lon));
      b.Vertex(glm::vec3(d.x * radius, sign * h, d.y * radius), n, glm::vec2(0.5f) + d * 0.5f);
    }
    for (int i = 0; i < segments; ++i) b.Triangle(c, first + i, first + i + 1);
  }
  return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Plane(float size, int subdivisions) {
  Builder b;
  Face(b, glm::vec3(0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), size * 0.5f, size * 0.5f,
       std::max(subdivisions, 1));
  return b.Build("Plane");
}

std::shared_ptr<Mesh> Quad(float size) {
  Builder b;
  Face(b, glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0), size * 0.5f, size * 0.5f);
  return b.Build("Quad");
}

std::shared_ptr<Mesh> Builtin(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<Mesh>> cache;
  // Held while the mesh is made too, so two threads asking for the same name get one instance.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<Mesh> m;
  if (name == "Cube") m = Box();
  else if (name == "Sphere") m = Sphere();
  else if (name == "Capsule") m = Capsule();
  else if (name == "Cylinder") m = Cylinder();
  else if (name == "Plane") m = Plane();
  else if (name == "Quad") m = Quad();
  // Unknown names are not stored. A stored mesh is shared, so editing it changes it for everyone
  // who asked for that name.
  if (m) cache[name] = m;
  return m;
}

}  // namespace engine::primitives
