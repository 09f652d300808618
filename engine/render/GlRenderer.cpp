#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/GlResources.h"
#include "engine/render/LineBatch.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/ScreenEffectStage.h"
#include "engine/render/ShadowFit.h"

namespace engine {
namespace {

GLenum ToGl(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

GLenum ToGl(CompareFunction f) {
  switch (f) {
    case CompareFunction::Never: return GL_NEVER;
    case CompareFunction::Less: return GL_LESS;
    case CompareFunction::Equal: return GL_EQUAL;
    case CompareFunction::LessEqual: return GL_LEQUAL;
    case CompareFunction::Greater: return GL_GREATER;
    case CompareFunction::NotEqual: return GL_NOTEQUAL;
    case CompareFunction::GreaterEqual: return GL_GEQUAL;
    case CompareFunction::Disabled:
    case CompareFunction::Always: return GL_ALWAYS;
  }
  return GL_LEQUAL;
}

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
uniform mat4 u_Model;
uniform mat4 u_LightViewProjection;
void main() { gl_Position = u_LightViewProjection * (u_Model * vec4(a_Position, 1.0)); }
)";
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in float a_Source;
uniform mat4 u_Mvp;
out vec4 v_Color;
out vec2 v_Uv;
flat out int v_Source;
void main() {
  v_Color = a_Color;
  v_Uv = a_Uv;
  v_Source = int(a_Source + 0.5);
  gl_Position = u_Mvp * vec4(a_Position, 1.0);
}
)";
// A triangle samples one of the batch's two textures, or neither (see UiSource). The
// program is built for what a batch holds: a software rasteriser runs every branch for
// every pixel, so a texture the batch never samples costs a full lookup a pixel unless
// its code is left out. Only a mask's shape discards (its visible pixels).
const char* kUiFragment = R"(
in vec4 v_Color;
in vec2 v_Uv;
flat in int v_Source;
uniform sampler2D u_Texture;
uniform sampler2D u_Glyphs;
out vec4 o_Color;
void main() {
  vec4 c = v_Color;
#if PICTURE
  if (v_Source == 0) c *= texture(u_Texture, v_Uv);
#endif
#if GLYPHS
  if (v_Source == 1) c *= texture(u_Glyphs, v_Uv);
#endif
#if MASK_SHAPE
  if (c.a < 0.01) discard;
#endif
  o_Color = c;
}
)";

// Which of the interface programs a batch draws with.
enum UiVariant : int { kUiPicture = 1, kUiGlyphs = 2, kUiMaskShape = 4, kUiVariants = 8 };

GLuint CompileUiProgram(int variant) {
  auto stage = [](GLenum type, const std::string& src) {
    GLuint sh = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(sh, 1, &text, nullptr);
    glCompileShader(sh);
    return sh;
  };
  const std::string defines = std::string("#version 330 core\n") +
                              "#define PICTURE " + ((variant & kUiPicture) ? "1" : "0") + "\n" +
                              "#define GLYPHS " + ((variant & kUiGlyphs) ? "1" : "0") + "\n" +
                              "#define MASK_SHAPE " + ((variant & kUiMaskShape) ? "1" : "0") + "\n";
  GLuint vs = stage(GL_VERTEX_SHADER, kUiVertex), fs = stage(GL_FRAGMENT_SHADER, defines + kUiFragment);
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace

struct GlRenderer::Impl {
  // Canvas drawing: a program per UiVariant, made when first drawn with, and streamed buffers.
  struct UiProgram {
    bool tried = false;
    GLuint id = 0;
    GLint mvp = -1;
  };
  UiProgram uiPrograms[kUiVariants];

  // The variant's program, its matrix set to `mvp` when it is first used in a list (0 if it
  // does not build).
  GLuint UiProgramFor(int variant, const glm::mat4& mvp, uint32_t& matrixSet) {
    UiProgram& u = uiPrograms[variant];
    if (!u.tried) {
      u.tried = true;
      u.id = CompileUiProgram(variant);
      if (u.id) {
        u.mvp = glGetUniformLocation(u.id, "u_Mvp");
        glUseProgram(u.id);
        glUniform1i(glGetUniformLocation(u.id, "u_Texture"), 0);
        glUniform1i(glGetUniformLocation(u.id, "u_Glyphs"), 1);
        program = u.id;
      }
    }
    if (!u.id) return 0;
    UseProgram(u.id);
    if (!(matrixSet & (1u << variant))) {
      glUniformMatrix4fv(u.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
      matrixSet |= 1u << variant;
    }
    return u.id;
  }

  // One canvas made ready to draw: its geometry in buffers of its own and its batches with
  // their textures' GL names, so that the same picture can be drawn again later in the
  // frame (see `composeOwed`).
  struct UiCall {
    const Material* custom = nullptr;  // drawn through its own shader
    int variant = 0;
    GLuint textures[2] = {0, 0};
    uint32_t firstIndex = 0, indexCount = 0;
    int stencilRef = 0;
    UiStencil stencil = UiStencil::Test;
    bool colorWrite = true;
  };
  struct UiPass {
    size_t buffers = 0;  // its index in `uiBuffers`
    glm::mat4 model{1}, viewProjection{1};
    bool depthTest = false, stencil = false, custom = false;
    std::vector<UiCall> calls;
  };
  struct UiBuffers {
    GLuint vao = 0, vbo = 0, ebo = 0;
  };
  std::vector<UiBuffers> uiBuffers;
  size_t uiBuffersUsed = 0;  // this frame's

  const UiBuffers& UiBuffersAt(size_t i) {
    while (uiBuffers.size() <= i) {
      UiBuffers b;
      glGenVertexArrays(1, &b.vao);
      glGenBuffers(1, &b.vbo);
      glGenBuffers(1, &b.ebo);
      glBindVertexArray(b.vao);
      glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, source)));
      glBindVertexArray(0);
      uiBuffers.push_back(b);
    }
    return uiBuffers[i];
  }

  // Uploads `list` and resolves its batches into `pass`; false when it draws nothing.
  bool PrepareUi(const UiDrawList& list, const glm::mat4& viewProjection, bool depthTest, UiPass& pass) {
    pass.calls.clear();
    if (list.batches.empty() || list.indices.empty()) return false;
    pass.buffers = uiBuffersUsed++;
    const UiBuffers& buf = UiBuffersAt(pass.buffers);
    pass.model = list.model;
    pass.viewProjection = viewProjection;
    pass.depthTest = depthTest;
    pass.stencil = pass.custom = false;
    glBindVertexArray(buf.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buf.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
    const Texture* named[2] = {nullptr, nullptr};
    GLuint names[2] = {0, 0};
    for (const UiBatch& b : list.batches) {
      UiCall c;
      c.firstIndex = b.firstIndex;
      c.indexCount = b.indexCount;
      c.stencilRef = b.stencilRef;
      c.stencil = b.stencil;
      c.colorWrite = b.colorWrite;
      pass.stencil = pass.stencil || b.stencilRef > 0;
      // A custom material draws the batch with its own shader (its vertex stage reads
      // the position at location 0, the colour at 1 and the uv at 2, under u_Model and
      // u_ViewProjection) and its own properties; masks still apply by the stencil.
      if (b.material && b.material->GetShader() && b.stencil == UiStencil::Test && cache.Get(*b.material->GetShader())) {
        c.custom = b.material;
        pass.custom = true;
      } else {
        c.variant = (b.texture ? kUiPicture : 0) | (b.glyphs ? kUiGlyphs : 0) |
                    (b.stencil == UiStencil::Test ? 0 : kUiMaskShape);
        const Texture* want[2] = {b.texture ? b.texture : Texture2D::White().get(),
                                  b.glyphs ? b.glyphs : Texture2D::White().get()};
        for (int unit = 0; unit < 2; ++unit) {
          if (want[unit] != named[unit]) {
            cache.Bind(*want[unit], unit);  // uploaded and its sampling set
            GLint name = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
            names[unit] = static_cast<GLuint>(name);
            named[unit] = want[unit];
          }
          c.textures[unit] = names[unit];
        }
        if (c.variant & (kUiPicture | kUiGlyphs)) {
          SplitPlainRuns(list, c, pass.calls);
          continue;
        }
      }
      pass.calls.push_back(c);
    }
    glActiveTexture(GL_TEXTURE0);
    return true;
  }

  // A batch that samples textures draws its long runs of untextured triangles (panels
  // under labels, say) as calls of their own, without the lookups; short runs stay in.
  static void SplitPlainRuns(const UiDrawList& list, const UiCall& batch, std::vector<UiCall>& out) {
    constexpr uint32_t kLeastRun = 8 * 3;  // indices: eight triangles
    const uint32_t end = batch.firstIndex + batch.indexCount;
    auto plain = [&](uint32_t i) {
      return list.indices[i] < list.vertices.size() && list.vertices[list.indices[i]].source == UiSource::Plain;
    };
    uint32_t start = batch.firstIndex;  // of the textured call being gathered
    uint32_t i = batch.firstIndex;
    while (i < end) {
      if (!plain(i)) {
        i += 3;
        continue;
      }
      uint32_t j = i;
      while (j < end && plain(j)) j += 3;
      if (j - i >= kLeastRun) {
        if (i > start) {
          UiCall t = batch;
          t.firstIndex = start;
          t.indexCount = i - start;
          out.push_back(t);
        }
        UiCall p = batch;
        p.variant &= ~(kUiPicture | kUiGlyphs);
        p.firstIndex = i;
        p.indexCount = j - i;
        out.push_back(p);
        start = j;
      }
      i = j;
    }
    if (end > start) {
      UiCall t = batch;
      t.firstIndex = start;
      t.indexCount = end - start;
      out.push_back(t);
    }
  }

  // Draws a prepared canvas into the bound framebuffer; returns the draw calls made.
  int RunUi(const UiPass& pass) {
    if (pass.calls.empty()) return 0;
    lastMaterial = nullptr;
    const glm::mat4 mvp = pass.viewProjection * pass.model;
    uint32_t matrixSet = 0;  // the variants whose u_Mvp holds `mvp`
    glBindVertexArray(uiBuffers[pass.buffers].vao);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    blendOn = 1;
    srcBlend = dstBlend = -1;
    if (pass.depthTest) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    zTest = zWrite = -1;
    glDisable(GL_CULL_FACE);
    cull = -1;
    if (pass.stencil) {
      glEnable(GL_STENCIL_TEST);
      glStencilMask(0xFF);
      glClearStencil(0);
      glClear(GL_STENCIL_BUFFER_BIT);
    }
    int calls = 0;
    GLuint bound[2] = {0, 0};
    for (const UiCall& c : pass.calls) {
      if (pass.stencil) {
        switch (c.stencil) {
          case UiStencil::Test:
            glStencilFunc(GL_EQUAL, c.stencilRef, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            break;
          case UiStencil::Push:
            glStencilFunc(GL_EQUAL, c.stencilRef - 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            break;
          case UiStencil::Pop:
            glStencilFunc(GL_EQUAL, c.stencilRef, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
            break;
        }
      }
      const GLboolean cw = c.colorWrite ? GL_TRUE : GL_FALSE;
      glColorMask(cw, cw, cw, cw);
      if (c.custom) {
        gl::Program* custom = cache.Get(*c.custom->GetShader());
        UseProgram(custom->id);
        if (custom->model >= 0) glUniformMatrix4fv(custom->model, 1, GL_FALSE, glm::value_ptr(pass.model));
        if (custom->viewProjection >= 0)
          glUniformMatrix4fv(custom->viewProjection, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
        BindMaterial(*custom, *c.custom);
        custom->lastMaterial = nullptr;  // its textures' units are rebound below
        bound[0] = bound[1] = 0;
      } else {
        if (!UiProgramFor(c.variant, mvp, matrixSet)) continue;
        for (int unit = 0; unit < 2; ++unit)
          if (c.textures[unit] != bound[unit]) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, c.textures[unit]);
            bound[unit] = c.textures[unit];
          }
      }
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(uint32_t)));
      ++calls;
    }
    lastMaterial = nullptr;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (pass.stencil) glDisable(GL_STENCIL_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    return calls;
  }

  // Draws one canvas at once; returns the draw calls made.
  int DrawUi(const UiDrawList& list, const glm::mat4& viewProjection, bool depthTest) {
    UiPass& pass = scratchPass;
    return PrepareUi(list, viewProjection, depthTest, pass) ? RunUi(pass) : 0;
  }
  UiPass scratchPass;

  gl::ResourceCache cache;
  gl::Target screen;
  // The screen buffer of a capture at a multiple (no multisampling: the supersampling
  // smooths it); freed by the next frame drawn at scale 1.
  gl::Target scaled;
  // Below render scale 1: the screen's picture stretched to the interface's size with the
  // overlay canvases drawn on it at that size's own pixels; it holds the frame while
  // `interfaceFresh` (from its overlays until the next frame's drawing starts).
  gl::Target interface;
  bool interfaceFresh = false;
  // The multisampled buffer screen cameras draw into, resolved into `screen`
  // at the end of the frame; none while anti-aliasing is off.
  GLuint msFbo = 0, msColor = 0, msDepth = 0;
  int msSamples = 0, msWidth = 0, msHeight = 0;
  // Which of the two holds drawing the other lacks: cameras draw multisampled, while
  // screen-space overlays and blits onto the screen draw on the resolved screen itself
  // (they gain nothing from the samples and cost several times as much with them). The
  // multisampled buffer is resolved only before the screen is drawn on or read, and the
  // screen is copied back into it only when a camera draws over it without clearing.
  bool msAhead = false, screenAhead = false;
  // A frame may be composed straight onto the window (the cameras' picture resolved there,
  // or a camera's clear colour, then the overlay canvases), which saves the screen buffer's
  // copy onto the window. The window's back buffer then holds the frame until the swap
  // (`windowAhead`), and the screen buffer lacks it (`composeOwed`) until Recompose draws the
  // same picture there, from `composeBase` and the overlays kept in `overlayPasses`, for
  // whatever reads or draws on the screen later. Dead GL resources are released only once
  // nothing kept can name them.
  enum class Base { Flat, Multisampled, Screen };
  bool windowAhead = false, composeOwed = false, releasePending = false;
  Base composeBase = Base::Screen;
  Color flatColor;
  std::vector<UiPass> overlayPasses;
  size_t overlayPassCount = 0, keptBuffersEnd = 0;
  // The multisampled buffer missed a depth clear: a camera left it alone because it drew
  // nothing but its clear colour.
  bool msDepthStale = false;
  // The window's colour holds 8 bits a channel; it has a stencil buffer (-1: not asked yet).
  int window8Bit = -1, windowStencil = -1;
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowSize = 0;
  Shader depthShader{"Hidden/ShadowDepth", kDepthVertex, kDepthFragment};
  GLuint lineVao = 0, lineVbo = 0;
  uint64_t cameraStamp = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

  // Drawing into a cube map's face: its views mirror the picture, so the winding of front
  // faces turns around, and nothing samples a probe.
  bool probePass = false;
  // The cube map bound to the probe's unit.
  const Texture* boundProbe = nullptr;
  // Fixed-function state last set, -1 when unknown.
  int blendOn = -1, srcBlend = -1, dstBlend = -1, zWrite = -1, zTest = -1, cull = -1, mirrored = -1;
  GLuint program = 0;
  const Material* lastMaterial = nullptr;
  uint64_t lastMaterialStamp = 0;
  GLuint lastMaterialProgram = 0;

  Impl() {
    glGenVertexArrays(1, &lineVao);
    glGenBuffers(1, &lineVbo);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineBatch::Vertex), nullptr);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(LineBatch::Vertex),
                          reinterpret_cast<void*>(offsetof(LineBatch::Vertex, color)));
    glVertexAttrib3f(1, 0, 1, 0);
    glVertexAttrib2f(2, 0, 0);
    glBindVertexArray(0);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    EnsureShadowMap(1);
  }

  ~Impl() {
    composeOwed = windowAhead = false;  // nothing reads the screen any more
    for (const UiBuffers& b : uiBuffers) {
      glDeleteBuffers(1, &b.vbo);
      glDeleteBuffers(1, &b.ebo);
      glDeleteVertexArrays(1, &b.vao);
    }
    for (const UiProgram& u : uiPrograms)
      if (u.id) glDeleteProgram(u.id);
    gl::ResourceCache::Free(screen);
    gl::ResourceCache::Free(scaled);
    gl::ResourceCache::Free(interface);
    FreeMultisampled();
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTex) glDeleteTextures(1, &shadowTex);
    glDeleteBuffers(1, &lineVbo);
    glDeleteVertexArrays(1, &lineVao);
  }

  void FreeMultisampled() {
    ResolveIfAhead();
    screenAhead = false;
    if (msFbo) glDeleteFramebuffers(1, &msFbo);
    if (msColor) glDeleteRenderbuffers(1, &msColor);
    if (msDepth) glDeleteRenderbuffers(1, &msDepth);
    msFbo = msColor = msDepth = 0;
    msSamples = msWidth = msHeight = 0;
  }

  // The framebuffer screen cameras draw into: the multisampled one when `asked`
  // samples (capped at the device's) are more than one, else the screen itself.
  GLuint ScreenDrawTarget(int asked, glm::ivec2 size) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const int samples = std::min(asked, static_cast<int>(most));
    if (samples <= 1) {
      if (msFbo) FreeMultisampled();
      return screen.fbo;
    }
    if (samples != msSamples || size.x != msWidth || size.y != msHeight) {
      if (!msFbo) {
        glGenFramebuffers(1, &msFbo);
        glGenRenderbuffers(1, &msColor);
        glGenRenderbuffers(1, &msDepth);
      }
      glBindRenderbuffer(GL_RENDERBUFFER, msColor);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
      glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
      glBindRenderbuffer(GL_RENDERBUFFER, 0);
      glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("multisampled screen buffer " + std::to_string(samples) + "x is incomplete; drawing without");
        FreeMultisampled();
        return screen.fbo;
      }
      msSamples = samples;
      msWidth = size.x;
      msHeight = size.y;
      msAhead = screenAhead = false;
    }
    return msFbo;
  }

  // Resolves the multisampled buffer into the screen.
  // The framebuffer screen cameras draw into: the (multisampled) screen at scale 1,
  // else the scaled capture buffer, (re)allocated at its size.
  GLuint ScreenTarget(int scale, int antiAliasing, glm::ivec2 screenSize, glm::ivec2 drawSize) {
    if (scale == 1) {
      if (scaled.fbo) gl::ResourceCache::Free(scaled);  // a capture's buffer goes with the next frame
      if (screen.width != screenSize.x || screen.height != screenSize.y)
        gl::ResourceCache::Allocate(screen, screenSize.x, screenSize.y, 24, false);
      return ScreenDrawTarget(antiAliasing, screenSize);
    }
    if (scaled.width != drawSize.x || scaled.height != drawSize.y)
      gl::ResourceCache::Allocate(scaled, drawSize.x, drawSize.y, 24, false);
    return scaled.fbo;
  }

  // Resolves the multisampled buffer into the screen when it holds drawing the screen lacks.
  void ResolveIfAhead() {
    if (composeOwed) {
      Recompose();
      return;
    }
    if (!msAhead) return;
    msAhead = false;
    if (!msFbo || !screen.fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screen.fbo);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, msWidth, msHeight, 0, 0, screen.width, screen.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // The screen's framebuffer, up to date, for drawing on single-sampled.
  GLuint ScreenForDrawing() {
    ResolveIfAhead();
    if (msFbo) screenAhead = true;
    return screen.fbo;
  }

  // Before a camera draws into the multisampled buffer: what was drawn on the screen
  // since goes in first, unless the camera paints over the whole of it.
  void BeginMultisampled(bool coversAll) {
    if (composeOwed) {
      if (coversAll) ForgetComposition();
      else Recompose();
    }
    if (screenAhead && !coversAll && screen.fbo) CopyScreenIntoMultisampled();
    if (msDepthStale && !coversAll) {
      glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
      glDisable(GL_SCISSOR_TEST);
      glDepthMask(GL_TRUE);
      glStencilMask(0xFF);
      glClearStencil(0);
      zWrite = 1;
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    msDepthStale = false;
    screenAhead = false;
    msAhead = true;
  }

  // Draws the frame composed on the window onto the screen buffer too.
  void Recompose() {
    if (!composeOwed) return;
    composeOwed = windowAhead = false;
    if (composeBase == Base::Flat) {
      glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
      glDisable(GL_SCISSOR_TEST);
      glClearColor(flatColor.r, flatColor.g, flatColor.b, flatColor.a);
      glDepthMask(GL_TRUE);
      glStencilMask(0xFF);
      glClearStencil(0);
      zWrite = 1;
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (composeBase == Base::Multisampled) {
      ResolveIfAhead();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
    glViewport(0, 0, screen.width, screen.height);
    glDisable(GL_SCISSOR_TEST);
    for (size_t i = 0; i < overlayPassCount; ++i) RunUi(overlayPasses[i]);
    overlayPassCount = 0;
    msAhead = false;
    screenAhead = msFbo != 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ReleasePending();
  }

  // The frame on the window is painted over whole: the screen buffer need not have it.
  void ForgetComposition() {
    composeOwed = windowAhead = false;
    overlayPassCount = 0;
    ReleasePending();
  }

  void ReleasePending() {
    if (!releasePending) return;
    releasePending = false;
    cache.ReleaseDead();
  }

  // Whether a frame can be composed on the window: its colour as exact as the screen
  // buffer's, and a stencil buffer if masks are drawn there.
  bool WindowTakes(bool stencil) {
    if (window8Bit < 0) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      while (glGetError() != GL_NO_ERROR) {
      }
      auto size = [](GLenum attachment, GLenum what) {
        GLint v = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, what, &v);
        return glGetError() == GL_NO_ERROR ? v : 0;
      };
      GLenum colour = GL_BACK_LEFT;
      if (size(colour, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 0) colour = GL_FRONT_LEFT;
      // An sRGB-capable window stores what is written as it is while GL_FRAMEBUFFER_SRGB is
      // off, which it always is here.
      window8Bit = size(colour, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
                   size(colour, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
                   size(colour, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8;
      windowStencil = size(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) >= 8;
    }
    return window8Bit == 1 && (!stencil || windowStencil == 1);
  }

  // A multisampled buffer cannot be blitted into: the screen is drawn in by a quad.
  void CopyScreenIntoMultisampled() {
    static const std::shared_ptr<Material> kCopy = Material::Create("Hidden/BlitCopy");
    gl::Program* p = cache.Get(*kCopy->GetShader());
    if (!p) return;
    ResetStateCache();
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
    glViewport(0, 0, msWidth, msHeight);
    glDisable(GL_SCISSOR_TEST);
    UseProgram(p->id);
    auto main = p->material.find("_MainTex");
    if (main != p->material.end()) {
      glActiveTexture(GL_TEXTURE0 + main->second.unit);
      glBindTexture(GL_TEXTURE_2D, screen.color);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      screen.filter = -1;
    }
    RenderState s;
    s.zTest = CompareFunction::Disabled;
    s.zWrite = false;
    s.cull = CullMode::Off;
    ApplyState(s);
    SetMirrored(false);
    const auto& m = cache.Get(*FullScreenQuad());
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    ResetStateCache();
  }

  static const std::shared_ptr<Mesh>& FullScreenQuad() {
    static const std::shared_ptr<Mesh> kQuad = [] {
      auto m = std::make_shared<Mesh>();
      m->name = "blit quad";
      m->SetPositions({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
      m->SetUvs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
      m->SetIndices({0, 1, 2, 0, 2, 3});
      return m;
    }();
    return kQuad;
  }

  void ResetStateCache() {
    blendOn = srcBlend = dstBlend = zWrite = zTest = cull = mirrored = -1;
    program = 0;
    lastMaterial = nullptr;
    boundProbe = nullptr;
  }

  void UseProgram(GLuint id) {
    if (program != id) glUseProgram(id);
    program = id;
  }

  void ApplyState(const RenderState& s) {
    int b = s.Blends() ? 1 : 0;
    if (b != blendOn) {
      b ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
      blendOn = b;
    }
    if (b && (srcBlend != int(s.srcBlend) || dstBlend != int(s.dstBlend))) {
      glBlendFunc(ToGl(s.srcBlend), ToGl(s.dstBlend));
      srcBlend = int(s.srcBlend);
      dstBlend = int(s.dstBlend);
    }
    if (zTest != int(s.zTest)) {
      if (s.zTest == CompareFunction::Disabled) glDisable(GL_DEPTH_TEST);
      else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(ToGl(s.zTest));
      }
      zTest = int(s.zTest);
    }
    if (zWrite != int(s.zWrite)) {
      glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
      zWrite = int(s.zWrite);
    }
    if (cull != int(s.cull)) {
      if (s.cull == CullMode::Off) glDisable(GL_CULL_FACE);
      else {
        glEnable(GL_CULL_FACE);
        glCullFace(s.cull == CullMode::Front ? GL_FRONT : GL_BACK);
      }
      cull = int(s.cull);
    }
  }

  // A model matrix with a negative determinant (a mirroring scale) turns the
  // winding of its triangles around; front faces are then counter-clockwise.
  void SetMirrored(bool m) {
    m = m != probePass;
    if (mirrored == int(m)) return;
    glFrontFace(m ? GL_CCW : GL_CW);  // see Mesh: front faces are clockwise on screen
    mirrored = int(m);
  }

  void EnsureShadowMap(int size) {
    if (size == shadowSize) return;
    if (!shadowFbo) {
      glGenFramebuffers(1, &shadowFbo);
      glGenTextures(1, &shadowTex);
    }
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    shadowSize = size;
  }

  int DrawShadowMap(const std::vector<const DrawItem*>& casters, const glm::mat4& worldToClip) {
    gl::Program* p = cache.Get(depthShader);
    if (!p) return 0;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glDisable(GL_SCISSOR_TEST);
    RenderState s;
    s.cull = CullMode::Off;
    ApplyState(s);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    UseProgram(p->id);
    GLint vp = glGetUniformLocation(p->id, "u_LightViewProjection");
    glUniformMatrix4fv(vp, 1, GL_FALSE, glm::value_ptr(worldToClip));
    for (const DrawItem* item : casters) {
      const auto& m = cache.Get(*item->mesh);
      if (m.mode != GL_TRIANGLES) continue;
      glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(item->model));
      glBindVertexArray(m.vao);
      glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return static_cast<int>(casters.size());
  }

  void BindMaterial(gl::Program& p, const Material& mat) {
    for (auto& [name, u] : p.material) {
      const MaterialValue* v = mat.Find(name);
      switch (u.type) {
        case GL_FLOAT: {
          float f = 0;
          if (v) {
            if (auto pf = std::get_if<float>(v)) f = *pf;
            else if (auto pi = std::get_if<int>(v)) f = float(*pi);
          }
          glUniform1f(u.location, f);
          break;
        }
        case GL_INT:
        case GL_BOOL: {
          int i = 0;
          if (v) {
            if (auto pi = std::get_if<int>(v)) i = *pi;
            else if (auto pf = std::get_if<float>(v)) i = int(*pf);
          }
          glUniform1i(u.location, i);
          break;
        }
        case GL_FLOAT_VEC2:
        case GL_FLOAT_VEC3:
        case GL_FLOAT_VEC4: {
          glm::vec4 x(0);
          if (v) {
            if (auto pv = std::get_if<glm::vec4>(v)) x = *pv;
            else if (auto pf = std::get_if<float>(v)) x = glm::vec4(*pf);
          }
          if (u.type == GL_FLOAT_VEC2) glUniform2f(u.location, x.x, x.y);
          else if (u.type == GL_FLOAT_VEC3) glUniform3f(u.location, x.x, x.y, x.z);
          else glUniform4f(u.location, x.x, x.y, x.z, x.w);
          break;
        }
        case GL_SAMPLER_2D: {
          std::shared_ptr<Texture> t;
          if (v)
            if (auto pt = std::get_if<std::shared_ptr<Texture>>(v)) t = *pt;
          cache.Bind(t ? *t : *Texture2D::White(), u.unit);
          break;
        }
        default:
          break;
      }
    }
  }

  struct CameraUniforms {
    glm::mat4 view, projection, viewProjection;
    glm::vec3 position;
    bool shadowsOn;
    glm::mat4 worldToShadow;
    float normalBias;
  };

  void SetCameraUniforms(gl::Program& p, const CameraUniforms& c, const RenderScene& scene) {
    if (p.cameraStamp == cameraStamp) return;
    p.cameraStamp = cameraStamp;
    auto mat4 = [](GLint loc, const glm::mat4& m) {
      if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
    };
    mat4(p.view, c.view);
    mat4(p.projection, c.projection);
    mat4(p.viewProjection, c.viewProjection);
    mat4(p.worldToShadow, c.worldToShadow);
    if (p.cameraPosition >= 0) glUniform3fv(p.cameraPosition, 1, glm::value_ptr(c.position));
    if (p.time >= 0)
      glUniform1f(p.time, std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count());
    glm::vec3 dir(0, -1, 0), color(0);
    float strength = 1;
    if (scene.sun) {
      if (glm::length(scene.sun->direction) > 0) dir = glm::normalize(scene.sun->direction);
      color = glm::vec3(scene.sun->color) * scene.sun->intensity;
      strength = scene.sun->shadowStrength;
    }
    if (p.sunDirection >= 0) glUniform3fv(p.sunDirection, 1, glm::value_ptr(dir));
    if (p.sunColor >= 0) glUniform3fv(p.sunColor, 1, glm::value_ptr(color));
    if (p.ambient >= 0) glUniform3f(p.ambient, scene.ambient.r, scene.ambient.g, scene.ambient.b);
    if (p.fillCount >= 0) {
      glm::vec3 fillDir[2] = {glm::vec3(0, -1, 0), glm::vec3(0, -1, 0)}, fillColor[2] = {glm::vec3(0), glm::vec3(0)};
      const int fills = static_cast<int>(std::min<size_t>(scene.fills.size(), 2));
      for (int i = 0; i < fills; ++i) {
        if (glm::length(scene.fills[i].direction) > 0) fillDir[i] = glm::normalize(scene.fills[i].direction);
        fillColor[i] = glm::vec3(scene.fills[i].color) * scene.fills[i].intensity;
      }
      glUniform1i(p.fillCount, fills);
      if (p.fillDirection >= 0) glUniform3fv(p.fillDirection, 2, glm::value_ptr(fillDir[0]));
      if (p.fillColor >= 0) glUniform3fv(p.fillColor, 2, glm::value_ptr(fillColor[0]));
    }
    if (p.shadowsOn >= 0) glUniform1i(p.shadowsOn, c.shadowsOn ? 1 : 0);
    if (p.shadowStrength >= 0) glUniform1f(p.shadowStrength, strength);
    if (p.shadowNormalBias >= 0) glUniform1f(p.shadowNormalBias, c.normalBias);
  }

  // Returns whether it drew.
  bool Draw(const DrawItem& item, const CameraUniforms& c, const RenderScene& scene) {
    const Material& mat = *item.material;
    gl::Program* p = cache.Get(*mat.GetShader());
    if (!p) return false;
    UseProgram(p->id);
    SetCameraUniforms(*p, c, scene);
    if (lastMaterial != &mat || lastMaterialStamp != mat.Stamp() || lastMaterialProgram != p->id) {
      BindMaterial(*p, mat);
      lastMaterial = &mat;
      lastMaterialStamp = mat.Stamp();
      lastMaterialProgram = p->id;
    }
    ApplyState(mat.EffectiveState());
    SetMirrored(glm::determinant(glm::mat3(item.model)) < 0);
    if (p->model >= 0) glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(item.model));
    if (p->normalMatrix >= 0) {
      glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(item.model)));
      glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, glm::value_ptr(n));
    }
    if (p->receiveShadows >= 0) glUniform1i(p->receiveShadows, item.receiveShadows ? 1 : 0);
    if (p->reflectionOn >= 0) {
      const bool reflects = item.reflection && !probePass;
      glUniform1i(p->reflectionOn, reflects ? 1 : 0);
      if (reflects && boundProbe != item.reflection) {
        cache.Bind(*item.reflection, gl::ResourceCache::kProbeUnit);
        boundProbe = item.reflection;
      }
    }
    const auto& m = cache.Get(*item.mesh);
    glBindVertexArray(m.vao);
    glDrawElements(m.mode, m.count, GL_UNSIGNED_INT, nullptr);
    return true;
  }

  int DrawLines(const CameraView& cam, const CameraUniforms& c, const RenderScene& scene) {
    int segments = 0;
    for (const LineDraw& l : cam.lines) {
      if (!l.batch || l.batch->Empty()) continue;
      static const std::shared_ptr<Material> kDefault = Material::Create("Hidden/Internal-Colored");
      const Material& mat = l.material ? *l.material : *kDefault;
      gl::Program* p = cache.Get(*mat.GetShader());
      if (!p) continue;
      UseProgram(p->id);
      SetCameraUniforms(*p, c, scene);
      BindMaterial(*p, mat);
      lastMaterial = nullptr;
      ApplyState(mat.EffectiveState());
      SetMirrored(glm::determinant(glm::mat3(l.matrix)) < 0);
      if (p->model >= 0) glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(l.matrix));
      if (p->normalMatrix >= 0) {
        glm::mat3 n(1);
        glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, glm::value_ptr(n));
      }
      const auto& v = l.batch->Vertices();
      glBindVertexArray(lineVao);
      glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(LineBatch::Vertex)), v.data(),
                   GL_STREAM_DRAW);
      glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(v.size()));
      segments += static_cast<int>(l.batch->SegmentCount());
    }
    return segments;
  }
};

GlRenderer::GlRenderer(IRenderSurface& surface) : surface_(surface), impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Finish() { glFinish(); }

std::string GlRenderer::DeviceDescription() const {
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VERSION) + " | " + str(GL_RENDERER);
}

int GlRenderer::MaxRenderBufferSize() const {
  GLint buffer = 0, texture = 0, viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &buffer);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  return std::max(1, std::min({buffer, texture, viewport[0], viewport[1]}));
}

size_t GlRenderer::UiBufferCount() const { return impl_->uiBuffers.size(); }

glm::ivec2 GlRenderer::NativeSize() const { return glm::max(surface_.DrawableSize(), glm::ivec2(1)); }

namespace {

// A camera that draws nothing of its own: no item, line or canvas of its.
bool DrawsNothing(const CameraView& cam, const draw_order::CameraLists& lists, const RenderScene& scene) {
  if (!lists.opaque.empty() || !lists.transparent.empty()) return false;
  for (const LineDraw& l : cam.lines)
    if (l.batch && !l.batch->Empty()) return false;
  for (const UiDrawList& ui : scene.ui)
    if ((ui.space == UiSpace::World || (ui.space == UiSpace::Camera && ui.cameraId == cam.cameraId)) &&
        !ui.batches.empty() && !ui.indices.empty())
      return false;
  return true;
}

}  // namespace

void GlRenderer::Render(const RenderScene& scene, const std::vector<const CameraView*>& cameras) {
  timer_.Begin();
  Impl& I = *impl_;
  // The buffers of overlays kept for the screen buffer are not drawn into.
  if (I.composeOwed) I.releasePending = true;
  else I.cache.ReleaseDead();
  I.uiBuffersUsed = I.composeOwed ? I.keptBuffersEnd : 0;
  I.ResetStateCache();
  stats_ = {stats_.frames + 1, 0, 0, 0, 0};

  const glm::ivec2 screenSize = ScreenSize();
  const glm::ivec2 drawSize = DrawSize();
  const glm::ivec2 interfaceSize = InterfaceSize();
  I.interfaceFresh = false;
  const bool sharpInterface = screenScale == 1 && interfaceSize != screenSize;
  if (!sharpInterface && I.interface.fbo) gl::ResourceCache::Free(I.interface);
  const GLuint screenFbo = I.ScreenTarget(screenScale, settings.antiAliasing, screenSize, drawSize);
  // The frame may go straight onto the window: nothing after it wants the composed screen
  // in a texture (screen effects, recordings' reads, image effects' blits this frame or the
  // last), the screen is the window's size, and cameras draw multisampled.
  const bool onWindow = scene.overlays && screenScale == 1 && I.msFbo && screenFbo == I.msFbo &&
                        surface_.DrawableSize() == screenSize && drawSize == screenSize &&
                        stats_.frames > screenReadsUntil_ && presents_ > lastBlitPresent_ + 1 &&
                        !ScreenEffectStage::Active();

  // Shadow casters are the same for every camera.
  const bool sunShadows = settings.shadows && scene.sun && scene.sun->shadows;
  std::vector<const DrawItem*> casters;
  Bounds casterBounds;
  if (sunShadows)
    for (const DrawItem& item : scene.items) {
      if (!item.castShadows || !item.mesh || !item.material || item.material->IsTransparent() ||
          !item.material->GetShader()->castsShadows)
        continue;
      Bounds b = item.mesh->GetBounds().Transformed(item.model);
      if (casters.empty()) casterBounds = b;
      else casterBounds.Encapsulate(b);
      casters.push_back(&item);
    }
  if (sunShadows) I.EnsureShadowMap(std::clamp(settings.shadowResolution, 16, 8192));

  for (const CameraView* cam : draw_order::SortCameras(cameras)) {
    GLuint fbo = screenFbo;
    glm::ivec2 targetSize = drawSize;
    if (cam->target) {
      gl::Target& t = I.cache.Get(*cam->target);
      fbo = t.fbo;
      targetSize = {t.width, t.height};
    }
    const glm::ivec2 px = cam->PixelSize(targetSize);
    const float aspect = float(px.x) / px.y;

    Impl::CameraUniforms c;
    c.view = cam->ViewMatrix();
    c.projection = cam->ProjectionMatrix(aspect);
    c.viewProjection = c.projection * c.view;
    c.position = cam->position;
    auto lists = draw_order::Build(scene, *cam, aspect);
    // A camera that draws nothing receiving shadows (a fluid camera that sees particles
    // only) needs no shadow map of its own.
    bool receivers = false;
    for (const auto* list : {&lists.opaque, &lists.transparent})
      for (const DrawItem* item : *list) receivers = receivers || item->receiveShadows;
    c.shadowsOn = sunShadows && !casters.empty() && receivers;
    c.worldToShadow = glm::mat4(1);
    c.normalBias = 0;
    if (c.shadowsOn) {
      auto fit = shadow_fit::Fit(scene.sun->direction, *cam, aspect, settings.shadowDistance, casterBounds,
                                 I.shadowSize);
      stats_.shadowDraws += I.DrawShadowMap(casters, fit.worldToClip);
      c.worldToShadow = fit.worldToTexture;
      c.normalBias = fit.texelSize * 1.5f;
    }
    glActiveTexture(GL_TEXTURE0 + gl::ResourceCache::kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, I.shadowTex);

    const int x0 = static_cast<int>(std::lround(cam->viewport.x * targetSize.x));
    const int y0 = static_cast<int>(std::lround(cam->viewport.y * targetSize.y));
    const bool paintsAll = (cam->clear == ClearMode::SolidColor || cam->clear == ClearMode::Skybox) && x0 <= 0 &&
                           y0 <= 0 && x0 + px.x >= targetSize.x && y0 + px.y >= targetSize.y;
    if (!cam->target && fbo == I.msFbo && I.msFbo) {
      if (paintsAll && DrawsNothing(*cam, lists, scene)) {
        // Every sample would hold the clear colour, and so would the resolve: the colour
        // goes on single-sampled, and the multisampled buffer is left alone.
        if (I.composeOwed) I.ForgetComposition();
        I.msAhead = false;
        I.msDepthStale = true;
        if (onWindow && I.WindowTakes(false)) {
          fbo = 0;
          I.windowAhead = I.composeOwed = true;
          I.composeBase = Impl::Base::Flat;
          I.flatColor = cam->clear == ClearMode::Skybox ? settings.skyColor : cam->background;
          I.screenAhead = false;
        } else {
          fbo = I.screen.fbo;
          I.screenAhead = true;
        }
      } else {
        I.BeginMultisampled(paintsAll);
      }
      glActiveTexture(GL_TEXTURE0 + gl::ResourceCache::kShadowUnit);
      glBindTexture(GL_TEXTURE_2D, I.shadowTex);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(x0, y0, px.x, px.y);
    glScissor(x0, y0, px.x, px.y);
    glEnable(GL_SCISSOR_TEST);
    GLbitfield clear = 0;
    // Depth goes with stencil: a combined buffer clears whole much faster than its depth
    // alone, and nothing keeps stencil across a camera (masks set theirs as they draw).
    if (cam->clear == ClearMode::SolidColor || cam->clear == ClearMode::Skybox) {
      Color bg = cam->clear == ClearMode::Skybox ? settings.skyColor : cam->background;
      glClearColor(bg.r, bg.g, bg.b, bg.a);
      clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    } else if (cam->clear == ClearMode::DepthOnly) {
      clear |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    if (clear) {
      glDepthMask(GL_TRUE);
      glStencilMask(0xFF);
      glClearStencil(0);
      I.zWrite = 1;
      glClear(clear);
    }

    ++I.cameraStamp;
    I.lastMaterial = nullptr;
    for (const DrawItem* item : lists.opaque) stats_.drawCalls += I.Draw(*item, c, scene);
    for (const DrawItem* item : lists.transparent) stats_.drawCalls += I.Draw(*item, c, scene);
    stats_.lineSegments += I.DrawLines(*cam, c, scene);
    for (const UiDrawList& ui : scene.ui)
      if (ui.space == UiSpace::World || (ui.space == UiSpace::Camera && ui.cameraId == cam->cameraId))
        stats_.drawCalls += I.DrawUi(ui, c.viewProjection, true);
    glDisable(GL_SCISSOR_TEST);
    ++stats_.cameras;
  }
  bool overlayUi = false;
  for (const UiDrawList& ui : scene.ui) overlayUi = overlayUi || (scene.overlays && ui.space == UiSpace::Overlay);
  if (overlayUi) {
    // Screen pixels, origin bottom-left, after every camera.
    const glm::mat4 vp = glm::ortho(0.0f, float(screenSize.x), 0.0f, float(screenSize.y), -10000.0f, 10000.0f);
    // Overlays kept from an earlier composition go onto the screen buffer before more are drawn.
    if (I.composeOwed && I.overlayPassCount > 0) I.Recompose();
    // The kept overlays are drawn: their buffers are free again. (What this frame's cameras
    // drew from others was issued already; a new upload does not change it.) Counting on
    // from the kept ones instead gave every frame composed on the window new buffers.
    if (!I.composeOwed) I.uiBuffersUsed = 0;
    size_t passes = 0;
    bool custom = false, stencil = false;
    for (const UiDrawList& ui : scene.ui) {
      if (ui.space != UiSpace::Overlay) continue;
      if (I.overlayPasses.size() <= passes) I.overlayPasses.emplace_back();
      if (!I.PrepareUi(ui, vp, false, I.overlayPasses[passes])) continue;
      custom = custom || I.overlayPasses[passes].custom;
      stencil = stencil || I.overlayPasses[passes].stencil;
      ++passes;
    }
    if (sharpInterface) {
      // The scene's picture stretched to the interface's size, then the overlays on it
      // there: the same vertices (in the screen's pixels) over more pixels.
      if (I.interface.width != interfaceSize.x || I.interface.height != interfaceSize.y)
        gl::ResourceCache::Allocate(I.interface, interfaceSize.x, interfaceSize.y, 24, false);
      I.ResolveIfAhead();
      glBindFramebuffer(GL_READ_FRAMEBUFFER, I.screen.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, I.interface.fbo);
      glDisable(GL_SCISSOR_TEST);
      glBlitFramebuffer(0, 0, I.screen.width, I.screen.height, 0, 0, interfaceSize.x, interfaceSize.y,
                        GL_COLOR_BUFFER_BIT, GL_LINEAR);
      glBindFramebuffer(GL_FRAMEBUFFER, I.interface.fbo);
      glViewport(0, 0, interfaceSize.x, interfaceSize.y);
      glDepthMask(GL_TRUE);
      glStencilMask(0xFF);
      glClearStencil(0);
      I.zWrite = 1;
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      for (size_t i = 0; i < passes; ++i) stats_.drawCalls += I.RunUi(I.overlayPasses[i]);
      I.interfaceFresh = true;
    } else if (onWindow && !custom && (I.windowAhead || I.msAhead) && I.WindowTakes(stencil)) {
      // (Not with a custom material: its properties may change before the screen buffer is
      // composed.)
      if (!I.windowAhead) {
        // The cameras' samples resolve straight onto the window.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, I.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, I.msWidth, I.msHeight, 0, 0, screenSize.x, screenSize.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        I.composeBase = Impl::Base::Multisampled;
        I.windowAhead = I.composeOwed = true;
      }
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, drawSize.x, drawSize.y);
      glDisable(GL_SCISSOR_TEST);
      for (size_t i = 0; i < passes; ++i) stats_.drawCalls += I.RunUi(I.overlayPasses[i]);
      I.overlayPassCount = passes;
      I.keptBuffersEnd = I.uiBuffersUsed;
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, screenFbo == I.msFbo && I.msFbo ? I.ScreenForDrawing() : screenFbo);
      glViewport(0, 0, drawSize.x, drawSize.y);
      glDisable(GL_SCISSOR_TEST);
      for (size_t i = 0; i < passes; ++i) stats_.drawCalls += I.RunUi(I.overlayPasses[i]);
    }
  }
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

static Image ReadFramebuffer(GLuint fbo, int w, int h) {
  Image img(w, h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Mesa's software rasteriser has returned the previous frame's pixels from
  // an offscreen target without this.
  glFinish();
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.Data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  img.FlipVertically();
  return img;
}

Image GlRenderer::ReadScreen() {
  Impl& I = *impl_;
  if (screenScale == 1 && I.interfaceFresh && I.interface.fbo) {
    // The frame as it goes to the window: the scene stretched, the interface at its size.
    Image img = ReadFramebuffer(I.interface.fbo, I.interface.width, I.interface.height);
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x) img.At(x, y).a = 255;
    return img;
  }
  if (screenScale == 1) I.ResolveIfAhead();
  const gl::Target& t = screenScale == 1 ? I.screen : I.scaled;
  const glm::ivec2 s = DrawSize();
  if (!t.fbo || t.width != s.x || t.height != s.y) return Image(s.x, s.y, {0, 0, 0, 255});
  Image img = ReadFramebuffer(t.fbo, t.width, t.height);
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) img.At(x, y).a = 255;
  return img;
}

bool GlRenderer::RequestScreenRead() {
  Impl& I = *impl_;
  if (!I.screen.fbo) return false;
  ExpectScreenReads();  // a recording reads at least every few frames
  if (I.interfaceFresh && I.interface.fbo)
    return readback_.Request(I.interface.fbo, I.interface.width, I.interface.height, stats_.frames);
  I.ResolveIfAhead();
  return readback_.Request(I.screen.fbo, I.screen.width, I.screen.height, stats_.frames);
}

Image GlRenderer::ReadTexture(RenderTexture& texture) {
  gl::Target& t = impl_->cache.Get(texture);
  return ReadFramebuffer(t.fbo, t.width, t.height);
}

void GlRenderer::CopyScreen(RenderTexture& destination) {
  Impl& I = *impl_;
  const glm::ivec2 size = ScreenSize();
  lastBlitPresent_ = presents_;
  if (destination.Width() != size.x || destination.Height() != size.y) destination.Resize(size.x, size.y);
  if (!I.screen.fbo) return;
  I.ResolveIfAhead();
  gl::Target& t = I.cache.Get(destination);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, I.screen.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
  glBlitFramebuffer(0, 0, I.screen.width, I.screen.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {

// World to clip space for one face of a cube map seen from the origin, in OpenGL's face order
// (+x, -x, +y, -y, +z, -z). A direction d lands where a lookup of d reads: clip x and y are
// the face's s and t axes over the major axis, clip w the distance along it.
glm::mat4 CubeFace(int face, float nearClip, float farClip) {
  struct Axes {
    glm::vec3 major, s, t;
  };
  static const Axes kFaces[6] = {
      {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
  };
  const Axes& a = kFaces[face];
  const float depthScale = (farClip + nearClip) / (farClip - nearClip);
  const float depthOffset = -2.0f * farClip * nearClip / (farClip - nearClip);
  glm::mat4 m(0.0f);
  for (int i = 0; i < 3; ++i) {
    m[i][0] = a.s[i];
    m[i][1] = a.t[i];
    m[i][2] = a.major[i] * depthScale;
    m[i][3] = a.major[i];
  }
  m[3][2] = depthOffset;
  return m;
}

}  // namespace

void GlRenderer::RenderCubemap(const RenderScene& scene, glm::vec3 position, CubeRenderTexture& cube) {
  Impl& I = *impl_;
  ++cubemapRenders_;
  constexpr float kNear = 0.3f, kFar = 1000.0f;
  // Not sampled while it is drawn into.
  glActiveTexture(GL_TEXTURE0 + gl::ResourceCache::kProbeUnit);
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  I.ResetStateCache();
  gl::CubeTarget& t = I.cache.Get(cube);
  I.probePass = true;
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glViewport(0, 0, t.size, t.size);
  glDisable(GL_SCISSOR_TEST);
  const Color sky = settings.skyColor;
  const glm::mat4 toProbe = glm::translate(glm::mat4(1.0f), -position);
  draw_order::CameraLists lists;
  for (int face = 0; face < 6; ++face) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, t.color, 0);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glDepthMask(GL_TRUE);
    I.zWrite = 1;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Impl::CameraUniforms c;
    c.viewProjection = CubeFace(face, kNear, kFar) * toProbe;
    c.view = toProbe;
    c.projection = CubeFace(face, kNear, kFar);
    c.position = position;
    c.shadowsOn = false;
    c.worldToShadow = glm::mat4(1);
    c.normalBias = 0;
    // The lists' culling and order come from a view whose whole matrix is the face's.
    CameraView view;
    view.position = position;
    view.nearClip = kNear;
    view.farClip = kFar;
    view.projection = c.viewProjection * glm::inverse(view.ViewMatrix());
    draw_order::Build(scene, view, 1.0f, lists);
    ++I.cameraStamp;
    I.lastMaterial = nullptr;
    for (const DrawItem* item : lists.opaque) I.Draw(*item, c, scene);
  }
  I.probePass = false;
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_CUBE_MAP, t.color);
  glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  I.ResetStateCache();
}

std::pair<unsigned, glm::ivec2> GlRenderer::BlitTarget(RenderTexture* destination) {
  Impl& I = *impl_;
  lastBlitPresent_ = presents_;
  if (destination) {
    gl::Target& t = I.cache.Get(*destination);
    return {t.fbo, {t.width, t.height}};
  }
  const glm::ivec2 size = DrawSize();
  GLuint fbo = I.ScreenTarget(screenScale, settings.antiAliasing, ScreenSize(), size);
  if (fbo == I.msFbo && I.msFbo) fbo = I.ScreenForDrawing();
  return {fbo, size};
}

void GlRenderer::Blit(Texture& source, RenderTexture* destination, const Material* material) {
  // A plain copy between two targets of one size copies the framebuffer: no shader runs (on
  // a software rasteriser a copy of memory instead of a draw over every pixel).
  if (!material && source.IsRenderTexture() && &source != destination) {
    gl::Target& from = impl_->cache.Get(static_cast<RenderTexture&>(source));
    const auto [fbo, size] = BlitTarget(destination);
    if (from.width == size.x && from.height == size.y) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
      glDisable(GL_SCISSOR_TEST);
      glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return;
    }
  }
  BlitMesh(source, destination, material, *Impl::FullScreenQuad());
}

void GlRenderer::BlitRects(Texture& source, RenderTexture* destination, const Material* material,
                           const std::vector<BlitRect>& rects) {
  if (rects.empty()) return;
  static const std::shared_ptr<Mesh> quads = [] {
    auto m = std::make_shared<Mesh>();
    m->name = "blit pieces";
    return m;
  }();
  std::vector<glm::vec3> positions;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;
  positions.reserve(rects.size() * 4);
  uvs.reserve(rects.size() * 4);
  indices.reserve(rects.size() * 6);
  for (const BlitRect& r : rects) {
    const auto base = static_cast<uint32_t>(positions.size());
    const glm::vec4 d = r.destination * 2.0f - 1.0f;
    positions.insert(positions.end(), {{d.x, d.y, 0}, {d.x, d.w, 0}, {d.z, d.w, 0}, {d.z, d.y, 0}});
    uvs.insert(uvs.end(), {{r.source.x, r.source.y}, {r.source.x, r.source.w}, {r.source.z, r.source.w},
                           {r.source.z, r.source.y}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  quads->SetPositions(std::move(positions));
  quads->SetUvs(std::move(uvs));
  quads->SetIndices(std::move(indices));
  BlitMesh(source, destination, material, *quads);
}

void GlRenderer::BlitMesh(Texture& source, RenderTexture* destination, const Material* material,
                          const Mesh& quads) {
  Impl& I = *impl_;
  static const std::shared_ptr<Material> kCopy = Material::Create("Hidden/BlitCopy");
  const Material& mat = material ? *material : *kCopy;
  gl::Program* p = I.cache.Get(*mat.GetShader());
  if (!p) return;
  const auto [fbo, size] = BlitTarget(destination);
  I.ResetStateCache();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  I.UseProgram(p->id);
  I.BindMaterial(*p, mat);
  auto main = p->material.find("_MainTex");
  if (main != p->material.end()) I.cache.Bind(source, main->second.unit);
  RenderState s = mat.EffectiveState();
  s.zTest = CompareFunction::Disabled;
  s.zWrite = false;
  s.cull = CullMode::Off;
  I.ApplyState(s);
  I.SetMirrored(false);
  const auto& m = I.cache.Get(quads);
  glBindVertexArray(m.vao);
  glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  I.ResetStateCache();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::CopyDepth(RenderTexture& source, RenderTexture& destination, std::optional<PixelRect> region) {
  Impl& I = *impl_;
  if (source.DepthBits() <= 0 || (source.DepthBits() <= 16) != (destination.DepthBits() <= 16)) {
    static bool warned = false;
    if (!warned) Log::Warning("a depth copy needs two render textures with depth buffers of one format");
    warned = true;
    return;
  }
  gl::Target& from = I.cache.Get(source);
  gl::Target& to = I.cache.Get(destination);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.fbo);
  glDisable(GL_SCISSOR_TEST);
  if (region) {
    // The same pixels of both (of one size: the rectangle is theirs).
    const PixelRect r = region->Within(PixelRect::Whole({std::min(from.width, to.width), std::min(from.height, to.height)}));
    if (!r.Empty())
      glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  } else {
    glBlitFramebuffer(0, 0, from.width, from.height, 0, 0, to.width, to.height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::ClearColor(RenderTexture& target, const Color& color, const PixelRect& region) {
  Impl& I = *impl_;
  gl::Target& t = I.cache.Get(target);
  const PixelRect r = region.Within(PixelRect::Whole({t.width, t.height}));
  if (r.Empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glEnable(GL_SCISSOR_TEST);
  glScissor(r.x0, r.y0, r.Width(), r.Height());
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::Present() {
  Impl& I = *impl_;
  glm::ivec2 d = surface_.DrawableSize();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, d.x, d.y);
  glDisable(GL_SCISSOR_TEST);
  if (I.windowAhead && I.screen.width == d.x && I.screen.height == d.y) {
    // The frame was composed on the window itself.
  } else if (I.interfaceFresh && I.interface.fbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, I.interface.fbo);
    glBlitFramebuffer(0, 0, I.interface.width, I.interface.height, 0, 0, d.x, d.y, GL_COLOR_BUFFER_BIT,
                      I.interface.width == d.x && I.interface.height == d.y ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  } else if (!I.screen.fbo) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  } else if (I.msAhead && !I.composeOwed && I.msWidth == d.x && I.msHeight == d.y && stats_.frames > screenReadsUntil_) {
    // Nothing drew on the screen after the cameras: their samples resolve straight onto
    // the window (the screen itself is resolved only if something reads it).
    glBindFramebuffer(GL_READ_FRAMEBUFFER, I.msFbo);
    glBlitFramebuffer(0, 0, d.x, d.y, 0, 0, d.x, d.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  } else {
    // The blit covers the whole window: no clear first.
    I.ResolveIfAhead();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, I.screen.fbo);
    glBlitFramebuffer(0, 0, I.screen.width, I.screen.height, 0, 0, d.x, d.y, GL_COLOR_BUFFER_BIT,
                      I.screen.width == d.x && I.screen.height == d.y ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  }
  I.windowAhead = false;  // the back buffer goes with the swap
  ++presents_;
  timer_.End();
  surface_.SwapBuffers();
}

Image GlRenderer::ReadWindow() {
  const glm::ivec2 d = surface_.DrawableSize();
  Image img = ReadFramebuffer(0, d.x, d.y);
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) img.At(x, y).a = 255;
  return img;
}

}  // namespace engine
