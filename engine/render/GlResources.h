#pragma once
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
class Material;
}

namespace engine::gl {

struct UniformInfo {
  GLint location = -1;
  GLenum type = 0;
  int unit = -1;  // texture unit of a sampler
};

// A linked program with the locations the renderer fills.
struct Program {
  GLuint id = 0;
  uint64_t version = 0;
  std::unordered_map<std::string, UniformInfo> material;  // properties by name
  GLint model = -1, view = -1, projection = -1, viewProjection = -1, normalMatrix = -1, cameraPosition = -1,
        time = -1, sunDirection = -1, sunColor = -1, ambient = -1, shadowMap = -1, worldToShadow = -1,
        shadowsOn = -1, receiveShadows = -1, shadowStrength = -1, shadowNormalBias = -1, reflectionProbe = -1,
        reflectionOn = -1, fillDirection = -1, fillColor = -1, fillCount = -1;
  // What was last bound, so unchanged state is not sent again.
  uint64_t cameraStamp = 0;
  const Material* lastMaterial = nullptr;
  uint64_t lastMaterialStamp = 0;
};

struct MeshBuffers {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
  GLenum mode = GL_TRIANGLES;
  uint64_t version = 0;
};

struct TextureObject {
  GLuint id = 0;
  uint64_t version = 0;
  int width = 0, height = 0;
  int filter = -1, wrap = -1;
  bool mipmaps = false;
};

struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0, depthBits = 0;
  uint64_t version = 0;
  int filter = -1, wrap = -1;
  // A mip-mapped target was (or may have been) drawn into since its levels were built.
  bool mipsStale = false;
  // Another target's depth buffer, attached in place of one of its own (0: none).
  GLuint sharedDepth = 0;
};

// A cube map with a depth buffer; `fbo` takes one face at a time.
struct CubeTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int size = 0;
  uint64_t version = 0;
  int filter = -1, wrap = -1;
};

// GPU copies of meshes, textures, render targets and programs, made on first
// use and again when their source changes; freed when the source dies.
class ResourceCache {
 public:
  static constexpr int kShadowUnit = 15;
  // The unit of the reflection probe's cube map ("u_ReflectionProbe").
  static constexpr int kProbeUnit = 14;

  ResourceCache() = default;
  ResourceCache(const ResourceCache&) = delete;
  ResourceCache& operator=(const ResourceCache&) = delete;
  ~ResourceCache();

  const MeshBuffers& Get(const Mesh& mesh);
  // Binds the texture (a picture or a render target's colour) to a unit. A mip-mapped
  // render texture drawn into since its levels were last built gets them built first
  // (RenderTexture::mipLevels of them), from what it holds now.
  void Bind(const Texture& texture, int unit);
  // The target, for drawing into (or reading): its mip levels are stale from here on.
  Target& Get(const RenderTexture& texture);
  CubeTarget& Get(const CubeRenderTexture& texture);
  // Null (reported once) when the program does not compile or link.
  Program* Get(const Shader& shader);
  // Frees what belongs to dead sources.
  void ReleaseDead();

  // Creates or resizes an offscreen colour + depth target.
  static void Allocate(Target& t, int width, int height, int depthBits, bool mipmaps);
  static void Free(Target& t);

 private:
  Target& Lookup(const RenderTexture& texture);
  void Free(MeshBuffers& m);
  static void Free(CubeTarget& t);
  std::unordered_map<uint64_t, MeshBuffers> meshes_;
  std::unordered_map<uint64_t, TextureObject> textures_;
  std::unordered_map<uint64_t, Target> targets_;
  std::unordered_map<uint64_t, CubeTarget> cubes_;
  std::unordered_map<uint64_t, Program> programs_;
  std::unordered_set<uint64_t> failed_;
};

}  // namespace engine::gl
