/*
 * Reads and writes triangle meshes as OBJ text. OBJ indexes positions, uvs and normals separately
 * while a mesh has one index per vertex, so reading gathers the three source lists, turns each
 * distinct combination used by a face into one output vertex, and builds the mesh at the end.
 * Writing needs no such step and repeats one number for all three. Malformed input throws with the
 * source name and line number.
 */
#include "engine/render/MeshFile.h"

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace engine::meshfile {
namespace {

[[noreturn]] void Fail(const std::string& source, int line, const std::string& what) {
  throw std::runtime_error(source + ":" + std::to_string(line) + ": " + what);
}

// Resolves a 1-based or negative (relative) OBJ index into 0-based; -1 for absent.
int Resolve(const std::string& text, size_t count, const std::string& source, int line) {
  if (text.empty()) return -1;
  size_t used = 0;
  long v = 0;
  try {
    v = std::stol(text, &used);
  } catch (const std::exception&) {
    Fail(source, line, "bad index '" + text + "'");
  }
  // Unparsed trailing text such as "3x" is refused, as is 0, because OBJ counts from 1.
  if (used != text.size() || v == 0) Fail(source, line, "bad index '" + text + "'");
  // With 4 entries read so far, "4" and "-1" both give 3. Since the count is the one at this line,
  // a face can refer only to entries above it.
  long i = v > 0 ? v - 1 : static_cast<long>(count) + v;
  if (i < 0 || i >= static_cast<long>(count)) Fail(source, line, "index " + text + " out of range");
  return static_cast<int>(i);
}

}  // namespace

std::shared_ptr<Mesh> Read(std::istream& in, const std::string& source) {
  std::vector<glm::vec3> v, vn;
  std::vector<glm::vec2> vt;
  std::vector<glm::vec3> outP, outN;
  std::vector<glm::vec2> outT;
  std::vector<uint32_t> indices;
  // Maps a (position, uv, normal) index triple to its output vertex, with -1 for an absent part.
  std::map<std::tuple<int, int, int>, uint32_t> corners;
  bool anyNormal = false, anyUv = false, allNormal = true, allUv = true;
  auto mesh = std::make_shared<Mesh>();
  mesh->name = source;

  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    // Drops a comment, including one that follows data on the same line.
    if (auto hash = text.find('#'); hash != std::string::npos) text.resize(hash);
    std::istringstream ls(text);
    std::string tag;
    // Blank lines end here; tags not handled below are skipped without error.
    if (!(ls >> tag)) continue;
    auto readFloats = [&](int n) {
      std::array<float, 3> f{};
      // Extra numbers are ignored, such as a fourth one after "v".
      for (int i = 0; i < n; ++i)
        if (!(ls >> f[i])) Fail(source, line, "'" + tag + "' needs " + std::to_string(n) + " numbers");
      return f;
    };
    if (tag == "v") {
      auto f = readFloats(3);
      v.emplace_back(f[0], f[1], f[2]);
    } else if (tag == "vn") {
      auto f = readFloats(3);
      vn.emplace_back(f[0], f[1], f[2]);
    } else if (tag == "vt") {
      auto f = readFloats(2);
      vt.emplace_back(f[0], f[1]);
    } else if (tag == "o") {
      std::string name;
      std::getline(ls >> std::ws, name);
      if (!name.empty()) mesh->name = name;
    } else if (tag == "f") {
      std::vector<uint32_t> poly;
      std::string corner;
      while (ls >> corner) {
        std::string parts[3];
        size_t s1 = corner.find('/');
        // The forms are "5", "5/2", "5//3" and "5/2/3"; "5//3" leaves the middle part empty, which
        // resolves to -1.
        parts[0] = corner.substr(0, s1);
        if (s1 != std::string::npos) {
          size_t s2 = corner.find('/', s1 + 1);
          parts[1] = corner.substr(s1 + 1, s2 == std::string::npos ? std::string::npos : s2 - s1 - 1);
          if (s2 != std::string::npos) parts[2] = corner.substr(s2 + 1);
        }
        int pi = Resolve(parts[0], v.size(), source, line);
        if (pi < 0) Fail(source, line, "face corner without a position");
        int ti = Resolve(parts[1], vt.size(), source, line);
        int ni = Resolve(parts[2], vn.size(), source, line);
        anyUv |= ti >= 0;
        allUv &= ti >= 0;
        anyNormal |= ni >= 0;
        allNormal &= ni >= 0;
        auto key = std::make_tuple(pi, ti, ni);
        // A combination seen before reuses its vertex. Corners 1/1 and 1/2 share a position but
        // become two vertices, which keeps uv seams apart.
        auto [it, added] = corners.try_emplace(key, static_cast<uint32_t>(outP.size()));
        if (added) {
          outP.push_back(v[pi]);
          // Placeholders keep the three output arrays the same length.
          outT.push_back(ti >= 0 ? vt[ti] : glm::vec2(0));
          outN.push_back(ni >= 0 ? vn[ni] : glm::vec3(0));
        }
        poly.push_back(it->second);
      }
      if (poly.size() < 3) Fail(source, line, "a face needs at least 3 corners");
      // Fans the polygon from its first corner: corners 0 1 2 3 give (0, 1, 2) and (0, 2, 3). This
      // keeps the winding and suits convex faces.
      for (size_t i = 1; i + 1 < poly.size(); ++i) indices.insert(indices.end(), {poly[0], poly[i], poly[i + 1]});
    }
  }
  // Mixed normals are an error, but uvs present on only some corners are dropped below. The line
  // reported is the last one read.
  if (anyNormal && !allNormal) Fail(source, line, "some face corners have normals and some do not");
  mesh->SetPositions(std::move(outP));
  if (anyUv && allUv) mesh->SetUvs(std::move(outT));
  // Must follow the positions, which the indices are checked against, and precede
  // RecalculateNormals(), which walks the triangles.
  mesh->SetIndices(std::move(indices));
  if (anyNormal) mesh->SetNormals(std::move(outN));
  else mesh->RecalculateNormals();
  return mesh;
}

std::shared_ptr<Mesh> Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open mesh file " + path);
  // The path labels errors and also names the mesh unless an "o" line does.
  return Read(in, path);
}

void Write(std::ostream& out, const Mesh& mesh) {
  out << "# mesh file: positions, uvs, normals, triangles\n";
  if (!mesh.name.empty()) out << "o " << mesh.name << "\n";
  // Nine significant digits are enough for a float to read back exactly.
  out.precision(9);
  for (const auto& p : mesh.Positions()) out << "v " << p.x << ' ' << p.y << ' ' << p.z << '\n';
  for (const auto& t : mesh.Uvs()) out << "vt " << t.x << ' ' << t.y << '\n';
  for (const auto& n : mesh.Normals()) out << "vn " << n.x << ' ' << n.y << ' ' << n.z << '\n';
  const bool uv = !mesh.Uvs().empty(), nr = !mesh.Normals().empty();
  const auto& idx = mesh.Indices();
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    out << 'f';
    for (size_t k = 0; k < 3; ++k) {
      // OBJ counts from 1. Vertex 0 is written as 1/1/1 with uvs and normals, 1//1 with normals
      // only, 1/1 with uvs only and 1 with neither.
      uint32_t c = idx[i + k] + 1;
      out << ' ' << c;
      if (uv || nr) out << '/' << (uv ? std::to_string(c) : "");
      if (nr) out << '/' << c;
    }
    out << '\n';
  }
}

bool Save(const std::string& path, const Mesh& mesh) {
  std::ofstream out(path);
  if (!out) return false;
  Write(out, mesh);
  return static_cast<bool>(out);
}

}  // namespace engine::meshfile
