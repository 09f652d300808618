#pragma once
#include <map>
#include <memory>
#include <string>
#include <variant>

#include <glm/vec4.hpp>

#include "engine/render/GpuResource.h"

namespace engine {

class Texture;

// The numbers match the integer material properties "_SrcBlend", "_DstBlend",
// "_ZTest" and "_Cull" that scene data sets on materials.
enum class BlendFactor {
  Zero = 0, One = 1, DstColor = 2, SrcColor = 3, OneMinusDstColor = 4, SrcAlpha = 5,
  OneMinusSrcColor = 6, DstAlpha = 7, OneMinusDstAlpha = 8, SrcAlphaSaturate = 9, OneMinusSrcAlpha = 10
};
enum class CompareFunction {
  Disabled = 0, Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6, GreaterEqual = 7,
  Always = 8
};
enum class CullMode { Off = 0, Front = 1, Back = 2 };

struct RenderState {
  BlendFactor srcBlend = BlendFactor::One;
  BlendFactor dstBlend = BlendFactor::Zero;
  bool zWrite = true;
  CompareFunction zTest = CompareFunction::LessEqual;
  CullMode cull = CullMode::Back;
  bool Blends() const { return !(srcBlend == BlendFactor::One && dstBlend == BlendFactor::Zero); }
};

namespace render_queue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kAlphaTest = 2450;
// Queues from here on draw after all opaque ones, sorted back to front.
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
}  // namespace render_queue

using MaterialValue = std::variant<float, int, glm::vec4, std::shared_ptr<Texture>>;

// A GLSL 3.30 program pair with its fixed-function state and the default
// values of its material properties. "#version 330 core" is put in front of
// sources that do not start with a #version line.
//
// Vertex inputs: a_Position (location 0), a_Normal (1), a_Uv (2), a_Color (3).
// Uniforms the renderer fills when a program declares them:
//   u_Model, u_View, u_Projection, u_ViewProjection (mat4), u_NormalMatrix (mat3),
//   u_CameraPosition (vec3), u_Time (float),
//   u_SunDirection (vec3, the way the light travels), u_SunColor (vec3, colour x
//   intensity; zero without a sun), u_Ambient (vec3),
//   u_ShadowMap (sampler2DShadow), u_WorldToShadow (mat4), u_ShadowsOn (int),
//   u_ReceiveShadows (int), u_ShadowStrength (float), u_ShadowNormalBias (float).
// Every other uniform is a material property of the same name (floats, ints,
// vec2/3/4 from 4-vectors, sampler2D from textures).
class Shader : public GpuResource {
 public:
  Shader(std::string name, std::string vertexSource, std::string fragmentSource, RenderState state = {},
         int queue = render_queue::kGeometry);

  const std::string& Name() const { return name_; }
  const std::string& VertexSource() const { return vertex_; }
  const std::string& FragmentSource() const { return fragment_; }
  const RenderState& State() const { return state_; }
  int Queue() const { return queue_; }
  // Drawn into the sun's shadow map when its renderer casts shadows.
  bool castsShadows = true;
  // Values used for properties a material leaves unset.
  std::map<std::string, MaterialValue> defaults;

  // Built-in shaders: "Standard" (lit: _Color, _MainTex, _MainTex_ST,
  // _EmissionColor), "Standard/Transparent", "Unlit/Color", "Unlit/Texture",
  // "Unlit/Transparent", "Hidden/Internal-Colored" (vertex colour x _Color, for
  // lines), and any registered one. Null for an unknown name.
  static std::shared_ptr<Shader> Find(const std::string& name);
  // Adds or replaces a shader under its name.
  static void Register(std::shared_ptr<Shader> shader);

 private:
  std::string name_, vertex_, fragment_;
  RenderState state_;
  int queue_;
};

}  // namespace engine
