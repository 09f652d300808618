/*
 * Turns the engine's meshes, textures, render targets and shaders into OpenGL objects on first use
 * and keeps them in maps keyed by resource id. A lookup compares the stored version with the
 * resource's own and uploads or rebuilds only when they differ, so an unchanged resource costs
 * little more than a map search. Render textures have two ways in: Get() for drawing into one,
 * which marks its mip chain stale, and Bind() for sampling, which rebuilds a stale chain first.
 * ReleaseDead() frees the objects of resources that are gone, and the destructor frees the rest.
 * All of it issues GL calls, so the context must be current.
 */
#include "engine/render/GlResources.h"

#include "engine/core/Log.h"

#include <vector>

namespace engine::gl {
namespace {

// Returns 0 on failure and appends the driver's message to log, prefixed with the stage. Because
// it appends, one report can hold the errors of both stages.
GLuint Compile(GLenum kind, const std::string& src, std::string& log) {
  GLuint s = glCreateShader(kind);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[4096];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log += (kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + std::string(buf);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Sets sampling state on the texture currently bound to target, skipping whatever the caches say
// is already set. The caches hold the enum values as ints, and -1 matches none of them, so writing
// -1 forces the next call to set everything. A change of mips alone is not noticed, so code that
// changes whether a texture has mipmaps must reset the filter cache.
void ApplySampler(GLenum target, int& filterCache, int& wrapCache, FilterMode filter, WrapMode wrap, bool mips) {
  if (filterCache != static_cast<int>(filter)) {
    GLint mag = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Magnification has no mipmap modes, so only the minifying filter changes with mips. Bilinear
    // with mips gives GL_LINEAR_MIPMAP_NEAREST, without them plain GL_LINEAR; a mipmap filter on a
    // texture lacking its chain would leave it incomplete.
    GLint min = mag;
    if (mips) min = filter == FilterMode::Point ? GL_NEAREST_MIPMAP_NEAREST
                    : filter == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
    filterCache = static_cast<int>(filter);
  }
  if (wrapCache != static_cast<int>(wrap)) {
    GLint w = wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, w);
    // Cube maps have a third coordinate, which needs the same wrap mode.
    if (target == GL_TEXTURE_CUBE_MAP) glTexParameteri(target, GL_TEXTURE_WRAP_R, w);
    wrapCache = static_cast<int>(wrap);
  }
}

}  // namespace

// Must run while the context is still current. failed_ holds only ids, so it has nothing to
// delete.
ResourceCache::~ResourceCache() {
  for (auto& [id, m] : meshes_) Free(m);
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [id, t] : targets_) Free(t);
  for (auto& [id, t] : cubes_) Free(t);
  for (auto& [id, p] : programs_) glDeleteProgram(p.id);
}

void ResourceCache::Free(MeshBuffers& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ebo);
  m = {};
}

// Deletes only what the target owns. sharedDepth names another target's renderbuffer, so it is
// just forgotten here; deleting it would take the depth buffer from its owner.
void ResourceCache::Free(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t.fbo = t.color = t.depth = t.sharedDepth = 0;
  t.width = t.height = 0;
  t.filter = t.wrap = -1;
}

void ResourceCache::Free(CubeTarget& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = {};
}

// An id does not say which kind of resource it belonged to, so it is looked up in all the maps.
// This invalidates references and pointers that the Get() overloads returned for the erased
// entries.
void ResourceCache::ReleaseDead() {
  for (uint64_t id : GpuResource::TakeReleased()) {
    if (auto it = meshes_.find(id); it != meshes_.end()) {
      Free(it->second);
      meshes_.erase(it);
    }
    if (auto it = textures_.find(id); it != textures_.end()) {
      glDeleteTextures(1, &it->second.id);
      textures_.erase(it);
    }
    if (auto it = targets_.find(id); it != targets_.end()) {
      Free(it->second);
      targets_.erase(it);
    }
    if (auto it = cubes_.find(id); it != cubes_.end()) {
      Free(it->second);
      cubes_.erase(it);
    }
    if (auto it = programs_.find(id); it != programs_.end()) {
      glDeleteProgram(it->second.id);
      programs_.erase(it);
    }
    failed_.erase(id);
  }
}

// Uploads the mesh when its version has changed and returns its buffers. The GL names are created
// once and refilled afterwards, so the vertex array stays the same across edits.
const MeshBuffers& ResourceCache::Get(const Mesh& mesh) {
  MeshBuffers& m = meshes_[mesh.ResourceId()];
  if (m.version == mesh.Version()) return m;
  if (!m.vao) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
  }
  // Interleaved: position 3, normal 3, uv 2, colour 4.
  const size_t n = mesh.VertexCount();
  const auto& p = mesh.Positions();
  const auto& nr = mesh.Normals();
  const auto& uv = mesh.Uvs();
  const auto& c = mesh.Colors();
  std::vector<float> data;
  data.reserve(n * 12);
  for (size_t i = 0; i < n; ++i) {
    // An attribute array is used only if it has exactly one entry per vertex. Otherwise the whole
    // mesh gets the default: normal up, uv zero, colour white.
    glm::vec3 ni = nr.size() == n ? nr[i] : glm::vec3(0, 1, 0);
    glm::vec2 ti = uv.size() == n ? uv[i] : glm::vec2(0);
    Color ci = c.size() == n ? c[i] : colors::kWhite;
    data.insert(data.end(), {p[i].x, p[i].y, p[i].z, ni.x, ni.y, ni.z, ti.x, ti.y, ci.r, ci.g, ci.b, ci.a});
  }
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  // Twelve floats make a stride of 48 bytes. The loop below places position at byte 0, normal at
  // 12, uv at 24 and colour at 32, in attributes 0 to 3, the same numbers that Get(const Shader&)
  // binds to the attribute names.
  const GLsizei stride = 12 * sizeof(float);
  const int sizes[4] = {3, 3, 2, 4};
  size_t offset = 0;
  for (int a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    offset += sizes[a];
  }
  // The element buffer binding is recorded in the vertex array, so this must happen while m.vao is
  // bound. Indices are 32 bits wide, which draw calls have to match.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  const auto& idx = mesh.Indices();
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  // Unbound so that a later element buffer binding cannot alter this mesh's vertex array.
  glBindVertexArray(0);
  m.count = static_cast<GLsizei>(idx.size());
  m.mode = mesh.Topology() == MeshTopology::Lines ? GL_LINES : GL_TRIANGLES;
  m.version = mesh.Version();
  return m;
}

// Gives t storage of the requested size, reusing its GL names when it has them. depthBits of 0 or
// less means no depth buffer of its own, and one left from before is deleted. Former contents are
// lost.
void ResourceCache::Allocate(Target& t, int width, int height, int depthBits, bool mipmaps) {
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.color);
  }
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  // OpenGL's default minifying filter expects mipmaps, so a plain filter is set at once. The
  // caches are then reset to -1, and the next Bind() applies the texture's real settings.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  t.filter = t.wrap = -1;
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (depthBits > 0) {
    if (!t.depth) glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // Up to 16 bits gives depth without stencil; anything above, such as 24 or 32, gives 24-bit
    // depth with 8-bit stencil. The attachment point has to follow the same choice.
    glRenderbufferStorage(GL_RENDERBUFFER, depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8, width,
                          height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, depthBits <= 16 ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT,
                              GL_RENDERBUFFER, t.depth);
  } else if (t.depth) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &t.depth);
    t.depth = 0;
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("render target " + std::to_string(width) + "x" + std::to_string(height) + " is incomplete");
  t.width = width;
  t.height = height;
  t.depthBits = depthBits;
}

// Brings the target up to date without touching a valid mip chain, which is why Bind() uses it
// instead of Get(). A texture may borrow another's depth buffer.
Target& ResourceCache::Lookup(const RenderTexture& texture) {
  Target& t = targets_[texture.ResourceId()];
  // Another's depth, of its size, if that one has a depth buffer of its own to lend.
  const RenderTexture* other = texture.SharedDepth().get();
  // A 960x540 depth buffer is not lent to a 1920x1080 texture, which then gets its own depth.
  // Refusing a lender that itself borrows also ends the recursion below after one step, even if
  // two textures name each other.
  if (other && (other->Width() != texture.Width() || other->Height() != texture.Height() ||
                other->DepthBits() <= 0 || other->SharedDepth()))
    other = nullptr;
  // (References into the map stay valid while it grows.)
  const Target* depthOf = other ? &Lookup(*other) : nullptr;
  if (t.version != texture.Version() || !t.fbo) {
    // Allocate() detaches only a depth buffer that t owns, so a borrowed one is detached here
    // first. Both attachment points are cleared because the lender may have used either format.
    if (t.fbo && t.sharedDepth) {
      glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    }
    // A borrower asks for 0 depth bits so that it allocates none of its own.
    Allocate(t, texture.Width(), texture.Height(), depthOf ? 0 : texture.DepthBits(), texture.useMipmaps);
    t.version = texture.Version();
    t.mipsStale = texture.useMipmaps;
    // Zero makes the test below attach the lender's buffer again after a reallocation.
    t.sharedDepth = 0;
  }
  if (depthOf && t.sharedDepth != depthOf->depth) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, depthOf->depthBits <= 16 ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT,
                              GL_RENDERBUFFER, depthOf->depth);
    // Remembering the lender's renderbuffer name avoids attaching it on each lookup. depthBits is
    // copied because Allocate() has just left it at 0.
    t.sharedDepth = depthOf->depth;
    t.depthBits = depthOf->depthBits;
  }
  return t;
}

// For callers about to draw into the texture: the mip chain is marked stale in advance, and the
// next Bind() regenerates it.
Target& ResourceCache::Get(const RenderTexture& texture) {
  Target& t = Lookup(texture);
  if (texture.useMipmaps) t.mipsStale = true;
  return t;
}

CubeTarget& ResourceCache::Get(const CubeRenderTexture& texture) {
  CubeTarget& t = cubes_[texture.ResourceId()];
  if (t.fbo && t.version == texture.Version()) return t;
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.color);
    glGenRenderbuffers(1, &t.depth);
  }
  const int size = texture.Size();
  // Bind() can reach this code while another framebuffer is being drawn to, so the current binding
  // is saved and restored at the end.
  GLint boundFbo = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFbo);
  glBindTexture(GL_TEXTURE_CUBE_MAP, t.color);
  for (int face = 0; face < 6; ++face)
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Nothing has been drawn yet; this allocates the smaller levels, which the mipmap filters set
  // below need for a complete texture.
  glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
  t.filter = t.wrap = -1;
  ApplySampler(GL_TEXTURE_CUBE_MAP, t.filter, t.wrap, texture.filter, texture.wrap, true);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  // One face is enough for the completeness check, since all six have the same size and format.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("cube map target " + std::to_string(size) + " is incomplete");
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(boundFbo));
  t.size = size;
  t.version = texture.Version();
  return t;
}

// Makes the texture current on the given unit, creating or updating its GL object on the way. The
// unit is selected first because the binding calls below act on the active one.
void ResourceCache::Bind(const Texture& texture, int unit) {
  glActiveTexture(GL_TEXTURE0 + unit);
  if (texture.IsCubemap()) {
    CubeTarget& t = Get(static_cast<const CubeRenderTexture&>(texture));
    glBindTexture(GL_TEXTURE_CUBE_MAP, t.color);
    ApplySampler(GL_TEXTURE_CUBE_MAP, t.filter, t.wrap, texture.filter, texture.wrap, true);
    return;
  }
  if (texture.IsRenderTexture()) {
    const auto& rt = static_cast<const RenderTexture&>(texture);
    Target& t = Lookup(rt);
    glBindTexture(GL_TEXTURE_2D, t.color);
    if (rt.useMipmaps && t.mipsStale) {
      // The level limit is set before generating, since glGenerateMipmap stops at it. 1000 is
      // OpenGL's default and in practice means no limit.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, rt.mipLevels > 0 ? rt.mipLevels : 1000);
      glGenerateMipmap(GL_TEXTURE_2D);
      t.mipsStale = false;
    }
    ApplySampler(GL_TEXTURE_2D, t.filter, t.wrap, texture.filter, texture.wrap, rt.useMipmaps);
    return;
  }
  const auto& t2 = static_cast<const Texture2D&>(texture);
  TextureObject& o = textures_[texture.ResourceId()];
  if (!o.id) glGenTextures(1, &o.id);
  glBindTexture(GL_TEXTURE_2D, o.id);
  if (o.version != texture.Version()) {
    // Rows go bottom-up so that texture coordinate (0, 0) is the lower left.
    Image img = t2.GetImage();
    // An empty image becomes a single opaque magenta texel, so the texture can still be sampled
    // and stands out on screen.
    if (img.Empty()) img = Image(1, 1, {255, 0, 255, 255});
    img.FlipVertically();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Same size (a video frame, say): refill the storage in place.
    if (o.width == img.Width() && o.height == img.Height())
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img.Width(), img.Height(), GL_RGBA, GL_UNSIGNED_BYTE, img.Data());
    else
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.Width(), img.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, img.Data());
    o.width = img.Width();
    o.height = img.Height();
    o.mipmaps = t2.Mipmaps();
    if (o.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    o.version = texture.Version();
    // The mipmap choice may have changed with the upload, so the filter has to be chosen again.
    o.filter = o.wrap = -1;
  }
  ApplySampler(GL_TEXTURE_2D, o.filter, o.wrap, texture.filter, texture.wrap, o.mipmaps);
}

// Returns the linked program, or null if it cannot be built. A failed id is remembered, so the
// error is logged once and not on every draw; ReleaseDead() forgets it.
Program* ResourceCache::Get(const Shader& shader) {
  const uint64_t id = shader.ResourceId();
  if (failed_.count(id)) return nullptr;
  auto it = programs_.find(id);
  if (it != programs_.end() && it->second.version == shader.Version()) return &it->second;

  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, shader.VertexSource(), log);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, shader.FragmentSource(), log);
  GLuint prog = 0;
  if (vs && fs) {
    prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    // Locations take effect only at link time, so they are bound before glLinkProgram. They match
    // the layout set up for meshes.
    glBindAttribLocation(prog, 0, "a_Position");
    glBindAttribLocation(prog, 1, "a_Normal");
    glBindAttribLocation(prog, 2, "a_Uv");
    glBindAttribLocation(prog, 3, "a_Color");
    glLinkProgram(prog);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
      char buf[4096];
      glGetProgramInfoLog(prog, sizeof buf, nullptr, buf);
      log += "link: " + std::string(buf);
      glDeleteProgram(prog);
      prog = 0;
    }
  }
  // A shader attached to a program is only marked for deletion and goes away with the program.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!prog) {
    Log::Error("shader '" + shader.Name() + "' failed to build: " + log);
    failed_.insert(id);
    // When a new version fails, the program of the previous one is dropped too, so the shader has
    // none.
    if (it != programs_.end()) {
      glDeleteProgram(it->second.id);
      programs_.erase(it);
    }
    return nullptr;
  }

  Program& p = programs_[id];
  if (p.id) glDeleteProgram(p.id);
  // Clears uniform locations and material entries of the previous link, which mean nothing in the
  // new program.
  p = Program{};
  p.id = prog;
  p.version = shader.Version();
  // glUniform1i writes to the program in use, so this must come before the sampler units are
  // assigned.
  glUseProgram(prog);
  GLint count = 0;
  glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
  int nextUnit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[256];
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(prog, i, sizeof name, nullptr, &size, &type, name);
    std::string n(name);
    if (n.rfind("gl_", 0) == 0) continue;
    GLint loc = glGetUniformLocation(prog, name);
    // Names starting with u_ are reserved for the renderer. One missing from the table is skipped
    // and does not become a material property. Arrays are listed with [0] because OpenGL reports
    // them under that name.
    if (n.rfind("u_", 0) == 0) {
      static const std::pair<const char*, GLint Program::*> kStandard[] = {
          {"u_Model", &Program::model},
          {"u_View", &Program::view},
          {"u_Projection", &Program::projection},
          {"u_ViewProjection", &Program::viewProjection},
          {"u_NormalMatrix", &Program::normalMatrix},
          {"u_CameraPosition", &Program::cameraPosition},
          {"u_Time", &Program::time},
          {"u_SunDirection", &Program::sunDirection},
          {"u_SunColor", &Program::sunColor},
          {"u_Ambient", &Program::ambient},
          {"u_ShadowMap", &Program::shadowMap},
          {"u_WorldToShadow", &Program::worldToShadow},
          {"u_ShadowsOn", &Program::shadowsOn},
          {"u_ReceiveShadows", &Program::receiveShadows},
          {"u_ShadowStrength", &Program::shadowStrength},
          {"u_ShadowNormalBias", &Program::shadowNormalBias},
          {"u_ReflectionProbe", &Program::reflectionProbe},
          {"u_ReflectionOn", &Program::reflectionOn},
          {"u_FillDirection[0]", &Program::fillDirection},
          {"u_FillColor[0]", &Program::fillColor},
          {"u_FillCount", &Program::fillCount},
      };
      for (const auto& [sn, member] : kStandard)
        if (n == sn) p.*member = loc;
      continue;
    }
    // A unit of -1 means the uniform is not a 2D sampler. Samplers get units in the order OpenGL
    // lists them, stepping over the two reserved ones: if those were 1 and 2, three samplers would
    // get 0, 3 and 4.
    UniformInfo u{loc, type, -1};
    if (type == GL_SAMPLER_2D) {
      while (nextUnit == kShadowUnit || nextUnit == kProbeUnit) ++nextUnit;
      u.unit = nextUnit++;
      glUniform1i(loc, u.unit);
    }
    p.material[n] = u;
  }
  // Samplers start at unit 0, which a material texture may occupy. Samplers of different types on
  // one unit make a draw call fail, so these get their reserved units.
  if (p.shadowMap >= 0) glUniform1i(p.shadowMap, kShadowUnit);
  if (p.reflectionProbe >= 0) glUniform1i(p.reflectionProbe, kProbeUnit);
  return &p;
}

}  // namespace engine::gl
